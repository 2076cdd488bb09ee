// Whenever the program dies and whichever write fails, each file is the old one or the new one.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/thread.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

class InterruptedWrites : public testing::Test {
protected:
    using Files = std::map<std::string, std::string>;

    InterruptedWrites() {
        std::string noise(100'000, '\0');
        for (char& byte : noise) byte = static_cast<char>(random());
        source.write("noise", noise);
        version_b = write("b");
        version_a = write("a");
    }

    platform::Command rewriter(const std::string& version) const {
        return {.program = std::string(KESTIL_TEST_PROGRAMS_DIR) + "/rewriter",
                .arguments = {source.path().text(), version},
                .working_folder = folder.path(),
                .no_console_window = true};
    }

    // Wine now and then fails to start a process right after one was killed ("Internal error"),
    // which has nothing to do with what is tested here.
    Result<platform::ChildProcess> start_writer() const {
        constexpr int ATTEMPTS = 5;
        Result<platform::ChildProcess> child = platform::ChildProcess::start(rewriter("both"));
        for (int attempt = 1; !child && attempt < ATTEMPTS; ++attempt) {
            platform::sleep_millis(50);
            child = platform::ChildProcess::start(rewriter("both"));
        }
        return child;
    }

    Files files() const {
        Files found;
        for (const char* name : {"kestil.json", "events.dat", "Profile", "archive.zip"}) {
            found[name] = folder.read(name);
        }
        return found;
    }

    Files write(const std::string& version) const {
        EXPECT_EQ(platform::ChildProcess::start(rewriter(version))->wait(), 0);
        return files();
    }

    std::mt19937 random;
    TempFolder source;
    TempFolder folder;
    Files version_a;
    Files version_b;
};

TEST_F(InterruptedWrites, AKillLeavesEachFileWhole) {
    // A loaded machine may not let the writer run before the kill: then more kills are needed to
    // catch it in the middle of its work.
    constexpr int KILLS = 200;
    constexpr int MOST_KILLS = 2000;
    int caught_writing = 0;
    for (int kill = 0; kill < KILLS || (caught_writing == 0 && kill < MOST_KILLS); ++kill) {
        {
            auto child = start_writer();
            ASSERT_TRUE(child) << child.error();
            char ready = 0;
            const Result<std::size_t> read = child->take_stdout().read(&ready, 1);
            ASSERT_TRUE(read) << read.error();
            ASSERT_EQ(*read, 1U);
            platform::sleep_millis(static_cast<int>(random() % 80));
            ASSERT_FALSE(child->poll_exit()) << "what the last one left behind stopped this one";
        }
        for (const auto& [name, bytes] : files()) {
            ASSERT_TRUE(bytes == version_a[name] || bytes == version_b[name])
                << name << ", kill " << kill;
        }
        caught_writing += folder.names().size() > version_a.size() ? 1 : 0;
    }
    EXPECT_GT(caught_writing, 0);
}

TEST_F(InterruptedWrites, AWriteThatFailsLeavesTheOldFile) {
    for (const char* temporary : {"kestil.tmp", "~kestil.tmp", "archive.zip.part"}) {
        folder.write(std::string(temporary) + "/in the way", "");
    }
    EXPECT_EQ(platform::ChildProcess::start(rewriter("b"))->wait(), 4);
    EXPECT_TRUE(files() == version_a);
}

}  // namespace
}  // namespace kestil
