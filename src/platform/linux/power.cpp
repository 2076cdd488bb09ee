#include "platform/power.h"

#include <charconv>

#include "platform/files.h"

namespace kestil::platform {

std::optional<int> battery_percent() {
    const Result<std::string> text = read_file(Path("/sys/class/power_supply/BAT0/capacity"));
    int percent = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), percent).ec != std::errc()) {
        return std::nullopt;
    }
    return percent;
}

}  // namespace kestil::platform
