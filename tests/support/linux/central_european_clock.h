#pragma once

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace kestil {

// For tests of a zone with daylight-saving time.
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

}  // namespace kestil
