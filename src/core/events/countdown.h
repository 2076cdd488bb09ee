// The countdown timer. It runs on the system clock: `now_ms` is Unix time in milliseconds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kestil {

inline constexpr std::string_view TIME_IS_UP = "Time's up!";

enum class TimerState : std::uint8_t { Idle, Running, Paused };

struct CountdownTimer {
    std::string message{TIME_IS_UP};
    std::string sound;  // A file; beeps when blank.
    bool audible = true;

    // The duration as it is set, which running does not change.
    int hours = 0;
    int minutes = 5;
    int seconds = 0;

    TimerState state = TimerState::Idle;
    std::int64_t total_ms = 0;
    std::int64_t end_ms = 0;        // While running.
    std::int64_t remaining_ms = 0;  // While paused.
};

Result<void> start_countdown(CountdownTimer& timer, std::int64_t now_ms);
void pause_countdown(CountdownTimer& timer, std::int64_t now_ms);
void resume_countdown(CountdownTimer& timer, std::int64_t now_ms);

// Of an idle timer, the set duration.
std::int64_t time_left_ms(const CountdownTimer& timer, std::int64_t now_ms);

// As in 01:29:50. A second that has begun counts as a whole one.
std::string time_left_text(const CountdownTimer& timer, std::int64_t now_ms);

}  // namespace kestil
