#include "platform/clock.h"

#include <ctime>

namespace kestil::platform {

std::optional<DateTime> to_local(std::int64_t unix_seconds) {
    const std::time_t time = unix_seconds;
    std::tm local;
    if (!localtime_r(&time, &local)) return std::nullopt;
    return from_unix(unix_seconds + local.tm_gmtoff);
}

DateTime local_now() {
    const std::int64_t now = unix_seconds();
    return to_local(now).value_or(from_unix(now));
}

}  // namespace kestil::platform
