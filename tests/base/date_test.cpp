/*
 * Checks day numbers, Unix time, month arithmetic and formatting against known dates. Conversions
 * are run both ways, so that an error in one direction cannot hide behind the other.
 */
#include "base/date.h"

#include <limits>

#include <gtest/gtest.h>

namespace kestil {
namespace {

TEST(Date, NumbersEveryDayOfFiveCenturiesInTurn) {
    std::int64_t number = to_day_number({1700, 1, 1});
    for (int year = 1700; year < 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // is_valid() ends each month, so 1 March 1900 must directly follow 28 February, while
            // 2000 has a 29th between them.
            for (Date date{year, month, 1}; is_valid(date); ++date.day) {
                ASSERT_EQ(to_day_number(date), number);
                ASSERT_EQ(from_day_number(number++), date);
            }
        }
    }
}

TEST(Date, ConvertsUnixTime) {
    const struct {
        std::int64_t seconds;
        DateTime time;
        Weekday day;
    } cases[] = {
        {-1, {{1969, 12, 31}, 23, 59, 59}, Weekday::Wednesday},
        {951'782'400, {{2000, 2, 29}}, Weekday::Tuesday},
        {4'107'542'400, {{2100, 3, 1}}, Weekday::Monday},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(from_unix(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(to_unix(c.time), c.seconds);
        EXPECT_EQ(weekday(c.time.date), c.day) << c.seconds;
    }
    // The extremes lie billions of years away, so the year has to fit its type.
    EXPECT_TRUE(is_valid(from_unix(std::numeric_limits<std::int64_t>::min())));
    EXPECT_TRUE(is_valid(from_unix(std::numeric_limits<std::int64_t>::max())));
}

TEST(Date, AddsMonthsWithinTheMonthArrivedAt) {
    EXPECT_EQ(add_months({2024, 1, 31}, 1), (Date{2024, 2, 29}));
    // Fourteen months before January 2024 is November 2022, whose last day, the 30th, replaces the
    // 31st.
    EXPECT_EQ(add_months({2024, 1, 31}, -14), (Date{2022, 11, 30}));
}

TEST(Date, Formats) {
    const struct {
        int hour;
        std::string_view pattern, text;
    } cases[] = {
        {21, "%Y-%m-%d %I:%M:%S%p", "2025-03-07 09:05:02PM"},
        {0, "%-m/%-d/%y %-I %p %H", "3/7/25 12 AM 00"},
        {12, "%a %A %b %B %e %I %p", "Fri Friday Mar March  7 12 PM"},
        {0, "100%% %q %-", "100% %q %-"},
    };
    // Hours 0 and 12 both show as 12, as AM and PM. An unknown %q and a pattern ending in %- are
    // copied as they stand.
    for (const auto& c : cases)
        EXPECT_EQ(format_time({{2025, 3, 7}, c.hour, 5, 2}, c.pattern), c.text);
}

}  // namespace
}  // namespace kestil
