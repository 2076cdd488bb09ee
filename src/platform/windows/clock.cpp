/*
 * Converts Unix seconds to local time, and reads the local clock, by way of SYSTEMTIME. Times
 * outside its years, or that the system cannot convert, give none.
 */
#include "platform/clock.h"

#include "platform/windows/win32.h"

namespace kestil::platform {
namespace {

// What a SYSTEMTIME can hold.
constexpr int FIRST_YEAR = 1601;
constexpr int LAST_YEAR = 30827;

DateTime to_date_time(const SYSTEMTIME& time) {
    return {{time.wYear, time.wMonth, time.wDay}, time.wHour, time.wMinute, time.wSecond};
}

SYSTEMTIME to_system_time(const DateTime& time) {
    const auto word = [](int value) { return static_cast<WORD>(value); };
    return {word(time.date.year), word(time.date.month), 0, word(time.date.day), word(time.hour),
            word(time.minute),    word(time.second),     0};
}

}  // namespace

std::optional<DateTime> to_local(std::int64_t unix_seconds) {
    const DateTime time = from_unix(unix_seconds);
    // Must come before the conversion, which narrows to 16 bits: year 67536 would turn into 2000.
    if (time.date.year < FIRST_YEAR || time.date.year > LAST_YEAR) return std::nullopt;
    const SYSTEMTIME utc = to_system_time(time);

    TIME_ZONE_INFORMATION zone;
    // The rules of the year in question, since daylight saving changes over the years. Without
    // them, null stands for the zone's current rules.
    const bool has_rules_of_year = GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone);
    SYSTEMTIME local;
    if (!SystemTimeToTzSpecificLocalTime(has_rules_of_year ? &zone : nullptr, &utc, &local))
        return std::nullopt;
    return to_date_time(local);
}

DateTime local_now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return to_date_time(now);
}

}  // namespace kestil::platform
