#include "platform/clock.h"

#include <chrono>

namespace kestil::platform {

std::int64_t unix_millis() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::milliseconds>(now).count();
}

std::int64_t unix_seconds() {
    return unix_millis() / 1000;
}

double steady_seconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::optional<std::int64_t> from_local(const DateTime& local) {
    if (!is_valid(local)) return std::nullopt;

    // The zone's offset is that of the day before or that of the day after. Where both fit, the
    // clocks were turned back, and the first gives the earlier moment.
    const std::int64_t as_utc = to_unix(local);
    for (const std::int64_t nearby : {as_utc - SECONDS_PER_DAY, as_utc + SECONDS_PER_DAY}) {
        const auto shown = to_local(nearby);
        if (!shown) continue;
        const std::int64_t candidate = as_utc - (to_unix(*shown) - nearby);
        if (to_local(candidate) == local) return candidate;
    }
    return std::nullopt;
}

}  // namespace kestil::platform
