#pragma once

#include <optional>

namespace kestil::platform {

// None without a battery, or when the system does not know.
std::optional<int> battery_percent();

}  // namespace kestil::platform
