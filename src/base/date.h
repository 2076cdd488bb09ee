// The Gregorian calendar, free of time zones and locales. platform/clock.h supplies local time.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestil {

inline constexpr std::int64_t SECONDS_PER_DAY = 86'400;

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31

    friend auto operator<=>(const Date&, const Date&) = default;
};

// What a calendar and a wall clock show, in whichever zone they hang.
struct DateTime {
    Date date;
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

bool is_leap_year(int year);

// 0 for a month outside 1 to 12.
int days_in_month(int year, int month);

bool is_valid(Date date);
bool is_valid(const DateTime& time);
bool is_same_month(Date a, Date b);

// Day 0 is 1 January 1970.
std::int64_t to_day_number(Date date);
Date from_day_number(std::int64_t day_number);

Weekday weekday(Date date);
Date add_days(Date date, std::int64_t days);

// A day that the month arrived at lacks becomes that month's last.
Date add_months(Date date, int months);

// These two take the date and time as UTC. Times more than a million years away are limited to
// that.
std::int64_t to_unix(const DateTime& time);
DateTime from_unix(std::int64_t unix_seconds);

// In English; empty for a month outside 1 to 12.
std::string_view month_name(int month);
std::string_view weekday_name(Weekday day);

// strftime's %Y %y %m %d %e %H %I %M %S %p %a %A %b %B and %%, always in English. A minus, as in
// %-I, drops a number's padding. Anything else is copied.
std::string format_time(const DateTime& time, std::string_view pattern);
std::string format_date(Date date, std::string_view pattern);

// Reads all of `text` by a pattern of %Y %m %d %H %I %M %S %p and literal characters. Numbers need
// no padding, and AM and PM may be in either case. None unless the result is valid.
std::optional<DateTime> parse_time(std::string_view text, std::string_view pattern);

}  // namespace kestil
