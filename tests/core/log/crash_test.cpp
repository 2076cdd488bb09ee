/*
 * Starts the crasher program once for each pair of failure and thread, then reads the log that the
 * dying process left. Since the failure ends a process, it has to happen in a child, which is
 * judged by its exit code and by the log file.
 */
#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(CrashHook, AppendsOneLineForAnyFailureOnAnyThread) {
    const struct {
        std::string how, description;
    } cases[] = {
        {"throw", "uncaught exception: boom"},
        {"fault", "access violation"},
        {"abort", "abort was called"},
        {"overflow", "stack overflow"},
    };
    for (const auto& c : cases) {
        for (const std::string thread : {"main", "worker"}) {
            SCOPED_TRACE(c.how + " on " + thread);
            // A fresh folder for each run keeps the count exact: the log must hold the earlier
            // line and one new one, so a failure reported twice fails the test.
            const TempFolder temp;
            temp.write("Döcs/Kestil/kestil-desk.log", "earlier\n");
            auto crasher = platform::ChildProcess::start({
                .program = (Path(KESTIL_TEST_PROGRAMS_DIR) / "crasher").text(),
                .arguments = {(temp / "Döcs").text(), c.how, thread},
                .no_console_window = true,
            });
            ASSERT_TRUE(crasher) << crasher.error();
            EXPECT_EQ(crasher->wait(), 3);

            const std::string log = temp.read("Döcs/Kestil/kestil-desk.log");
            EXPECT_THAT(split_lines(log),
                        ElementsAre("earlier", AllOf(HasSubstr("M: Kestil crashed: "),
                                                     HasSubstr(c.description))));
        }
    }
}

}  // namespace
}  // namespace kestil
