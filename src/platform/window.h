// What the system can do to one of our own windows beyond what SDL offers. Windows are named by
// their handle: a look-up by title could find another program's window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace kestil::platform {

// An HWND on Windows; null on systems that need none.
using WindowHandle = void*;

// False where the system keeps corners square, as Windows did before version 11.
[[nodiscard]] bool request_rounded_corners(WindowHandle window);

// Starts loading the system's OpenGL driver on a worker, which the first OpenGL window would
// otherwise do on this thread: under Wine that is a third of the time before the first frame.
// Where SDL loads the driver with its video, as on X, there is nothing to start.
void start_loading_gl_driver();

// Keeps a window that has not been shown yet off the taskbar and out of the task switcher, by its
// style alone. Elsewhere the toolkit's own way is used.
void keep_off_taskbar(WindowHandle window);

// Makes the window's pure green pixels see-through, or opaque again.
void set_green_colour_key(WindowHandle window, bool see_through);

// The rest of the window is neither seen nor hit by the mouse. None: all of it again.
void show_only_part(WindowHandle window, std::optional<Rect> pixels);

// Gives the window the keyboard even while another program is in front.
void take_foreground(WindowHandle window);

// At log-off and shut-down the system closes no window: it gives notice, then ends the process.
// While this exists, that notice calls `last_words` on this thread, after which the process ends.
class LogOffWatch {
public:
    explicit LogOffWatch(std::function<void()> last_words);
    ~LogOffWatch();
    LogOffWatch(const LogOffWatch&) = delete;
    LogOffWatch& operator=(const LogOffWatch&) = delete;

private:
    std::function<void()> last_words_;
    [[maybe_unused]] WindowHandle listener_ = nullptr;
};

// Those of `windows` that are shown, front first. Empty where the system does not tell, as X
// does not.
std::vector<WindowHandle> front_to_back(const std::vector<WindowHandle>& windows);

// The window that has the keyboard, of whichever program.
WindowHandle foreground_window();
// If `window` has the keyboard, passes it to `heir`. Left to itself, the system would pick another
// of our windows, hidden above the screen as it may be.
void hand_on_foreground(WindowHandle window, WindowHandle heir);

// Files of the system's fonts that cover scripts and symbols the built-in fonts lack, best first.
// Some may not exist.
std::vector<std::string> fallback_font_files();

}  // namespace kestil::platform
