#include "platform/power.h"

#include "platform/windows/win32.h"

namespace kestil::platform {

std::optional<int> battery_percent() {
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status) || status.BatteryFlag >= BATTERY_FLAG_NO_BATTERY ||
        status.BatteryLifePercent > 100) {
        return std::nullopt;
    }
    return status.BatteryLifePercent;
}

}  // namespace kestil::platform
