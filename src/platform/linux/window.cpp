#include "platform/window.h"

namespace kestil::platform {

// Corners are the window manager's business, so there is no failure to tell the user of.
bool request_rounded_corners(WindowHandle) {
    return true;
}

void start_loading_gl_driver() {}

void keep_off_taskbar(WindowHandle) {}

void set_green_colour_key(WindowHandle, bool) {}

void show_only_part(WindowHandle, std::optional<Rect>) {}

void take_foreground(WindowHandle) {}

// Here the notice is a signal, which SDL reports as a request to quit.
LogOffWatch::LogOffWatch(std::function<void()>) {}  // NOLINT(performance-unnecessary-value-param)

LogOffWatch::~LogOffWatch() = default;

std::vector<WindowHandle> front_to_back(const std::vector<WindowHandle>& /*windows*/) {
    return {};
}

WindowHandle foreground_window() {
    return nullptr;
}

void hand_on_foreground(WindowHandle /*window*/, WindowHandle /*heir*/) {}

std::vector<std::string> fallback_font_files() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
    };
}

}  // namespace kestil::platform
