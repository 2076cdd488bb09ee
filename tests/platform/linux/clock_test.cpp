#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace kestil::platform {
namespace {

class CentralEuropeanClock : public testing::Test {
    void SetUp() override {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(CentralEuropeanClock, SkippedTimesDoNotExistAndRepeatedOnesComeFirst) {
    EXPECT_EQ(from_local({{2025, 3, 30}, 2, 30}), std::nullopt);
    EXPECT_EQ(from_local({{2025, 3, 30}, 3, 0}), to_unix({{2025, 3, 30}, 1, 0}));
    EXPECT_EQ(from_local({{2025, 10, 26}, 2, 30}), to_unix({{2025, 10, 26}, 0, 30}));
}

}  // namespace
}  // namespace kestil::platform
