#pragma once

#include <cstdint>
#include <optional>

#include "base/date.h"

namespace kestil::platform {

// The system clock, which the user can set.
std::int64_t unix_millis();
std::int64_t unix_seconds();

// Counts from an arbitrary moment and never goes back.
double steady_seconds();

// By the zone's rules for that date. None for a time that the system cannot express.
std::optional<DateTime> to_local(std::int64_t unix_seconds);

// The earlier of the two when clocks were turned back over `local`; none when they skipped it or
// it is not a valid date and time.
std::optional<std::int64_t> from_local(const DateTime& local);

DateTime local_now();

}  // namespace kestil::platform
