/*
 * Converts between calendar dates, day numbers counted from 1970 and Unix seconds, and writes and
 * reads times by pattern. Date arithmetic goes through the day number, or through a running month
 * number for whole months, and back. Division rounds down throughout these conversions, so dates
 * before 1970 need no special case. Formatting and parsing walk their pattern from left to right,
 * one field or literal character at a time.
 */
#include "base/date.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include <fmt/core.h>

#include "base/text.h"

namespace kestil {
namespace {

constexpr std::int64_t DAYS_PER_400_YEARS = 146'097;
constexpr std::int64_t FARTHEST_DAY = DAYS_PER_400_YEARS * 2'500;  // Keeps a year within an int.

constexpr std::array<std::string_view, 12> MONTH_NAMES = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// C++ division rounds towards zero, so a negative remainder takes one more off: -1 by 4 gives -1,
// not 0. The divisor must be positive.
constexpr std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// The result is from 0 to `divisor` - 1 even for a negative value: -1 by 7 gives 6.
constexpr int floor_mod(std::int64_t value, int divisor) {
    return static_cast<int>((value % divisor + divisor) % divisor);
}

// Counts the leap years from year 1 up to the year before `year`: for 1970 that is 492 - 19 + 4 =
// 477.
constexpr std::int64_t leap_years_before(std::int64_t year) {
    return floor_div(year - 1, 4) - floor_div(year - 1, 100) + floor_div(year - 1, 400);
}

// The day number of 1 January. For 1973 it is 3 * 365 + 478 - 477 = 1096, the extra day being that
// of 1972.
constexpr std::int64_t new_years_day(std::int64_t year) {
    return (year - 1970) * 365 + leap_years_before(year) - leap_years_before(1970);
}

std::optional<std::string> format_field(const DateTime& time, char field, bool padded) {
    const auto two_digits = [padded](int value) {
        return fmt::format("{:0{}}", value, padded ? 2 : 1);
    };
    const Date date = time.date;
    switch (field) {
        case 'Y': return fmt::format("{:0{}}", date.year, padded ? 4 : 1);
        case 'y': return two_digits(floor_mod(date.year, 100));
        case 'm': return two_digits(date.month);
        case 'd': return two_digits(date.day);
        // Padded with a space, where the other numbers get a zero.
        case 'e': return fmt::format("{:{}}", date.day, padded ? 2 : 1);
        case 'H': return two_digits(time.hour);
        // Maps hours 0 and 12 to 12, and 13 to 1.
        case 'I': return two_digits((time.hour + 11) % 12 + 1);
        case 'M': return two_digits(time.minute);
        case 'S': return two_digits(time.second);
        case 'p': return time.hour < 12 ? "AM" : "PM";
        case 'a': return std::string(weekday_name(weekday(date)).substr(0, 3));
        case 'A': return std::string(weekday_name(weekday(date)));
        case 'b': return std::string(month_name(date.month).substr(0, 3));
        case 'B': return std::string(month_name(date.month));
        case '%': return "%";
        // Tells `format_time` to copy the text as it stands.
        default: return std::nullopt;
    }
}

// Takes as many digits as it may, so %H%M reads "930" as hour 93 and fails in the final check.
// Without a digit it returns false and leaves `number` as it was.
bool take_number(std::string_view& text, std::size_t most_digits, int& number) {
    const std::size_t digits =
        std::min({text.find_first_not_of("0123456789"), text.size(), most_digits});
    std::from_chars(text.data(), text.data() + digits, number);
    text.remove_prefix(digits);
    return digits > 0;
}

bool take_half_of_day(std::string_view& text, int& hour) {
    const std::string half = to_ascii_lower(text.substr(0, 2));
    text.remove_prefix(half.size());
    hour = hour % 12 + (half == "pm" ? 12 : 0);
    return half == "am" || half == "pm";
}

bool take_field(std::string_view& text, char field, DateTime& time) {
    switch (field) {
        case 'Y': return take_number(text, 4, time.date.year);
        case 'm': return take_number(text, 2, time.date.month);
        case 'd': return take_number(text, 2, time.date.day);
        case 'H': return take_number(text, 2, time.hour);
        // Checked here because the final check accepts 0 to 23 and could not tell that a
        // twelve-hour field held 0 or 13.
        case 'I': return take_number(text, 2, time.hour) && time.hour >= 1 && time.hour <= 12;
        case 'M': return take_number(text, 2, time.minute);
        case 'S': return take_number(text, 2, time.second);
        case 'p': return take_half_of_day(text, time.hour);
        default: return false;
    }
}

}  // namespace

bool is_leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_month(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2) return is_leap_year(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// A month outside 1 to 12 has 0 days, so no day passes for it.
bool is_valid(Date date) {
    return date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

bool is_valid(const DateTime& time) {
    return is_valid(time.date) && time.hour >= 0 && time.hour < 24 && time.minute >= 0 &&
           time.minute < 60 && time.second >= 0 && time.second < 60;
}

// Does not check the date. A day past the month's end runs on into the next: 32 January counts as
// 1 February.
std::int64_t to_day_number(Date date) {
    std::int64_t day_number = new_years_day(date.year) + date.day - 1;
    for (int month = 1; month < date.month && month <= 12; ++month) {
        day_number += days_in_month(date.year, month);
    }
    return day_number;
}

Date from_day_number(std::int64_t day_number) {
    // Limiting comes first, so that the multiplication below cannot overflow.
    day_number = std::clamp(day_number, -FARTHEST_DAY, FARTHEST_DAY);

    // The mean length of a year gives an estimate that is off by at most one.
    std::int64_t year = 1970 + floor_div(day_number * 400, DAYS_PER_400_YEARS) + 1;
    while (new_years_day(year) > day_number) --year;

    // The rest of the year starts as a day of January and is carried from month to month: day
    // number 59 goes from 60 January to 29 February to 1 March 1970.
    Date date{static_cast<int>(year), 1, static_cast<int>(day_number - new_years_day(year)) + 1};
    while (date.day > days_in_month(date.year, date.month)) {
        date.day -= days_in_month(date.year, date.month);
        ++date.month;
    }
    return date;
}

bool is_same_month(Date a, Date b) {
    return a.year == b.year && a.month == b.month;
}

Weekday weekday(Date date) {
    constexpr int WEEKDAY_OF_DAY_0 = static_cast<int>(Weekday::Thursday);
    // Day 0 was a Thursday, so day -1 gives (-1 + 4) mod 7 = 3, Wednesday.
    return static_cast<Weekday>(floor_mod(to_day_number(date) + WEEKDAY_OF_DAY_0, 7));
}

Date add_days(Date date, std::int64_t days) {
    return from_day_number(to_day_number(date) + days);
}

Date add_months(Date date, int months) {
    // Months are numbered from January of year 0, so a year's end needs no care. 31 January 2024
    // plus one month is 24289, which is year 2024, remainder 1: February, with the day cut to 29.
    const std::int64_t month_number = std::int64_t{date.year} * 12 + date.month - 1 + months;
    const int year = static_cast<int>(floor_div(month_number, 12));
    const int month = floor_mod(month_number, 12) + 1;
    return {year, month, std::min(date.day, days_in_month(year, month))};
}

std::int64_t to_unix(const DateTime& time) {
    return ((to_day_number(time.date) * 24 + time.hour) * 60 + time.minute) * 60 + time.second;
}

DateTime from_unix(std::int64_t unix_seconds) {
    // Second -1 is second 86399 of day -1, thus 23:59:59 on 31 December 1969.
    const int second_of_day = floor_mod(unix_seconds, SECONDS_PER_DAY);
    return {from_day_number(floor_div(unix_seconds, SECONDS_PER_DAY)), second_of_day / 3600,
            second_of_day / 60 % 60, second_of_day % 60};
}

std::string_view month_name(int month) {
    return month >= 1 && month <= 12 ? MONTH_NAMES[static_cast<std::size_t>(month - 1)] : "";
}

std::string_view weekday_name(Weekday day) {
    return WEEKDAY_NAMES.at(static_cast<std::size_t>(day));
}

std::string format_time(const DateTime& time, std::string_view pattern) {
    std::string text;
    while (!pattern.empty()) {
        const bool padded = !pattern.starts_with("%-");
        const std::size_t length = padded ? 2 : 3;
        const auto field = pattern.starts_with('%') && pattern.size() >= length
                               ? format_field(time, pattern[length - 1], padded)
                               : std::nullopt;
        if (field) {
            text += *field;
            pattern.remove_prefix(length);
        } else {
            // Only one character is copied, so after an unknown field such as %Q the scan resumes
            // at the Q, and a lone % at the end is kept.
            text += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return text;
}

std::string format_date(Date date, std::string_view pattern) {
    return format_time({date}, pattern);
}

std::optional<DateTime> parse_time(std::string_view text, std::string_view pattern) {
    // Fields that the pattern lacks keep their defaults: "09:30" read by %H:%M falls on 1 January
    // 1970.
    DateTime time;
    for (; !pattern.empty(); pattern.remove_prefix(1)) {
        if (pattern.starts_with('%') && pattern.size() > 1) {
            pattern.remove_prefix(1);
            if (!take_field(text, pattern.front(), time)) return std::nullopt;
        } else if (text.starts_with(pattern.front())) {
            text.remove_prefix(1);
        } else {
            return std::nullopt;
        }
    }
    return text.empty() && is_valid(time) ? std::optional(time) : std::nullopt;
}

}  // namespace kestil
