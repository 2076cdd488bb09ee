#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/date.h"

namespace kestil {

inline constexpr std::string_view REMINDER_EVENT = "Reminder";
inline constexpr std::string_view PROGRAM_EVENT = "Program";
inline constexpr std::string_view BACKUP_EVENT = "Backup";

inline constexpr std::string_view DAILY = "Daily";
inline constexpr std::string_view WEEKLY = "Weekly";
inline constexpr std::string_view MONTHLY = "Monthly";
inline constexpr std::string_view REPEATER = "Repeater";

struct RepeatPeriod {
    std::string_view label;
    int minutes;
};

inline constexpr std::array<RepeatPeriod, 10> REPEAT_PERIODS{{
    {"minute", 1},
    {"5 minutes", 5},
    {"10 minutes", 10},
    {"15 minutes", 15},
    {"30 minutes", 30},
    {"hour", 60},
    {"2 hours", 120},
    {"4 hours", 240},
    {"8 hours", 480},
    {"12 hours", 720},
}};

inline constexpr int LAST_HOUR = 23;

// Members are named and ordered as the keys of events.dat. An unknown `freq` or `type` is kept as
// it is, and never fires.
struct ScheduledEvent {
    std::string msg{};
    DateTime time{};  // Its date gives a weekly event its weekday and a monthly one its day.
    std::string freq{DAILY};
    std::string type{};
    std::string prog{};      // A command line, or a backup profile's name.
    std::string snd{};       // A sound file.
    int dur = 0;             // Seconds until the alert closes by itself; 0 for never.
    std::size_t rptper = 0;  // A repeater's place in REPEAT_PERIODS,
    int perst = 0;           // the first hour in which it fires,
    int perend = LAST_HOUR;  // and the first in which it no longer does.
    bool active = true;

    friend bool operator==(const ScheduledEvent&, const ScheduledEvent&) = default;
};

inline RepeatPeriod repeat_period(std::size_t index) {
    return index < REPEAT_PERIODS.size() ? REPEAT_PERIODS[index] : RepeatPeriod{"?", 1};
}

}  // namespace kestil
