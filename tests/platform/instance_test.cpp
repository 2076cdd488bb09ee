/*
 * Claims the same name more than once to see that the first claim holds it, and that a later one
 * fails and calls the holder. The holder counts its calls through a listener; since they need not
 * arrive at once, the tests wait for the count. The last test checks how names are made from
 * folders.
 */
#include "platform/instance.h"

#include <atomic>
#include <memory>
#include <random>

#include <fmt/core.h>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/thread.h"

namespace kestil::platform {
namespace {

// Names are per test run, since a listener holds its name until the process ends.
std::string unique_name(std::string_view what) {
    return fmt::format("kestil-test-{}-{}", what, std::random_device{}());
}

bool comes_to(const std::atomic<int>& calls, int count) {
    // Waits up to ten seconds for the count to be reached, then asks for exactly that count, so
    // one call too many, if already seen, fails as well.
    const double deadline = steady_seconds() + 10;
    while (calls < count && steady_seconds() < deadline) sleep_millis(5);
    return calls == count;
}

TEST(FirstInstance, LaterClaimsFailAndCallTheFirstAlsoBeforeItListens) {
    const std::string name = unique_name("calls");
    auto first = FirstInstance::claim(name);
    ASSERT_TRUE(first);
    // This call comes before anyone listens, so it must be kept and delivered as the first one
    // below.
    EXPECT_FALSE(FirstInstance::claim(name));

    // The listener holds its name until the process ends, so it shares the counter instead of
    // pointing into this test.
    const auto calls = std::make_shared<std::atomic<int>>(0);
    std::move(*first).listen([calls] { ++*calls; });
    EXPECT_TRUE(comes_to(*calls, 1));
    EXPECT_FALSE(FirstInstance::claim(name));
    EXPECT_TRUE(comes_to(*calls, 2));
    EXPECT_TRUE(FirstInstance::claim(unique_name("other")));
}

TEST(FirstInstance, TheNameIsFreeAgainOnceItsHolderIsGone) {
    const std::string name = unique_name("freed");
    // The claim is a temporary, gone at the end of the statement, which frees the name for the
    // next line.
    EXPECT_TRUE(FirstInstance::claim(name));
    EXPECT_TRUE(FirstInstance::claim(name));
}

TEST(FirstInstance, OneNameForEachFolderWhateverItsSpelling) {
    // Case, the kind of slash and a slash at the end make no difference to the name.
    EXPECT_EQ(instance_name(Path(R"(C:\Users\Ann\Documents\Kestil)")),
              instance_name(Path("c:/users/ann/documents/kestil/")));
    EXPECT_NE(instance_name(Path(R"(C:\Users\Ann\Documents\Kestil)")),
              instance_name(Path(R"(C:\Users\Bob\Documents\Kestil)")));
    // Without Documents the folder is taken from the current one, which differs between starts.
    const Path relative("Kestil");
    ASSERT_TRUE(absolute_path(relative).is_absolute());
    EXPECT_EQ(instance_name(relative), instance_name(absolute_path(relative)));
}

}  // namespace
}  // namespace kestil::platform
