#include "platform/process.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/thread.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestil::platform {
namespace {

const std::string PARROT = std::string(KESTIL_TEST_PROGRAMS_DIR) + "/parrot";

Result<ChildProcess> start_echo(std::vector<std::string> arguments = {}, std::string tail = {}) {
    arguments.insert(arguments.begin(), "echo");
    return ChildProcess::start({PARROT, arguments, tail, {}, true});
}

TEST(Process, GetsItsArgumentsUnchangedAndTalksThroughPipes) {
    auto child =
        start_echo({"", "a b", R"(say "hi")", R"(C:\my dir\)", R"(\\")", "&%PATH%"}, R"(x "y z")");
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->poll_exit(), std::nullopt);
    ASSERT_TRUE(child->take_stdin().write("hello"));

    EXPECT_EQ(*child->take_stdout().read_to_end(),
              R"([][a b][say "hi"][C:\my dir\][\\"][&%PATH%][x][y z])");
    EXPECT_EQ(*child->take_stderr().read_to_end(), "hello");
    EXPECT_EQ(child->wait(), 7);
    EXPECT_EQ(child->poll_exit(), 7);
}

TEST(Process, DoesNotHoldAnEarlierChildsPipesOpen) {
    auto first = start_echo();
    const auto second = start_echo();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->wait(), 7);
}

TEST(Process, KilledChildRefusesInput) {
    auto child = start_echo();
    ASSERT_TRUE(child);
    File input = child->take_stdin();
    child->kill();
    EXPECT_NE(child->wait(), 7);
    EXPECT_FALSE(input.write("anyone there?"));
}

// What the child started holds its output open, so the output ends only when that has ended too.
TEST(Process, KillingEndsWhatTheProgramStarted) {
    for (const std::string when : {"stay", "exit"}) {
        auto child = ChildProcess::start({PARROT, {"start", when}, "", {}, true});
        ASSERT_TRUE(child) << child.error();
        File output = child->take_stdout();
        std::string said;
        for (char c = 0; c != '\n';) {
            const Result<std::size_t> read = output.read(&c, 1);
            if (!read || *read == 0) break;
            said += c;
        }
        ASSERT_TRUE(said.starts_with("started")) << said;
        if (when == "exit") {
            for (int i = 0; i < 3000 && !child->poll_exit(); ++i) sleep_millis(10);
            ASSERT_EQ(child->poll_exit(), 0);
        }

        const auto ended = std::make_shared<std::atomic<bool>>(false);
        start_worker([output = std::move(output), ended]() mutable {
            std::ignore = output.read_to_end();
            *ended = true;
        });
        child->kill();
        child->wait();
        for (int i = 0; i < 1000 && !*ended; ++i) sleep_millis(10);
        EXPECT_TRUE(*ended) << "the program started by one that should " << when << " runs on";
    }
}

TEST(Process, DetachedProgramRunsInItsWorkingFolder) {
    const TempFolder temp;
    ASSERT_TRUE(start_detached({PARROT, {"touch", "done"}, "", temp.path(), true}));
    for (int i = 0; i < 3000 && !temp.has("done"); ++i) sleep_millis(10);
    EXPECT_TRUE(temp.has("done"));
}

TEST(Process, ReportsWhatCannotBeStarted) {
    EXPECT_TRUE(start_detached({"kestil-no-such-program"}).error().ends_with("(os error 2)"));
    EXPECT_FALSE(ChildProcess::start({.program = PARROT, .working_folder = Path(PARROT) / "none"}));
}

TEST(Process, ListsThisProgramAsRunning) {
    EXPECT_GE(std::ranges::count(running_programs(), executable_path().value()), 1);
}

}  // namespace
}  // namespace kestil::platform
