#include "core/events/countdown.h"

#include <algorithm>

#include <fmt/core.h>

namespace kestil {
namespace {

std::int64_t duration_ms(const CountdownTimer& timer) {
    return std::int64_t{timer.hours * 3600 + timer.minutes * 60 + timer.seconds} * 1000;
}

}  // namespace

Result<void> start_countdown(CountdownTimer& timer, std::int64_t now_ms) {
    if (duration_ms(timer) == 0) return Error{"Set a time greater than zero."};
    timer.total_ms = duration_ms(timer);
    timer.end_ms = now_ms + timer.total_ms;
    timer.state = TimerState::Running;
    return {};
}

void pause_countdown(CountdownTimer& timer, std::int64_t now_ms) {
    timer.remaining_ms = time_left_ms(timer, now_ms);
    timer.state = TimerState::Paused;
}

void resume_countdown(CountdownTimer& timer, std::int64_t now_ms) {
    timer.end_ms = now_ms + timer.remaining_ms;
    timer.state = TimerState::Running;
}

std::int64_t time_left_ms(const CountdownTimer& timer, std::int64_t now_ms) {
    switch (timer.state) {
        case TimerState::Running: return std::max<std::int64_t>(timer.end_ms - now_ms, 0);
        case TimerState::Paused: return timer.remaining_ms;
        case TimerState::Idle: break;
    }
    return duration_ms(timer);
}

std::string time_left_text(const CountdownTimer& timer, std::int64_t now_ms) {
    const std::int64_t seconds = (time_left_ms(timer, now_ms) + 999) / 1000;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace kestil
