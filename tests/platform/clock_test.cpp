/*
 * Converts between local and Unix time, and checks that a date that does not exist or a time out
 * of range gives no value.
 */
#include "platform/clock.h"

#include <limits>

#include <gtest/gtest.h>

namespace kestil::platform {
namespace {

TEST(Clock, LocalTimeGoesThereAndBack) {
    const DateTime summer_noon{{2025, 7, 1}, 12, 30, 15};
    EXPECT_EQ(to_local(from_local(summer_noon).value()), summer_noon);
    // The clock is read twice, so the readings may differ a little.
    EXPECT_LT(std::abs(to_unix(local_now()) - to_unix(to_local(unix_seconds()).value())), 60);
    EXPECT_FALSE(from_local({{2025, 2, 29}}));
    EXPECT_FALSE(to_local(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace kestil::platform
