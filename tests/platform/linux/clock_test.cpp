/*
 * Checks the hour that Central European clocks skip in March and the one they repeat in October.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/linux/central_european_clock.h"

namespace kestil::platform {
namespace {

TEST_F(CentralEuropeanClock, SkippedTimesDoNotExistAndRepeatedOnesComeFirst) {
    EXPECT_EQ(from_local({{2025, 3, 30}, 2, 30}), std::nullopt);
    EXPECT_EQ(from_local({{2025, 3, 30}, 3, 0}), to_unix({{2025, 3, 30}, 1, 0}));
    // 2:30 comes twice that night, at 0:30 and 1:30 UTC, and the earlier one is taken.
    EXPECT_EQ(from_local({{2025, 10, 26}, 2, 30}), to_unix({{2025, 10, 26}, 0, 30}));
}

}  // namespace
}  // namespace kestil::platform
