// What the system can do to one of our own windows beyond what SDL offers. Windows are named by
// their handle: a look-up by title could find another program's window.
#pragma once

#include <string>
#include <vector>

namespace kestil::platform {

// An HWND on Windows; null on systems that need none.
using WindowHandle = void*;

// False where the system keeps corners square, as Windows did before version 11.
[[nodiscard]] bool request_rounded_corners(WindowHandle window);

// Makes the window's pure green pixels see-through, or opaque again.
void set_green_colour_key(WindowHandle window, bool see_through);

// Gives the window the keyboard even while another program is in front.
void take_foreground(WindowHandle window);

// Files of the system's fonts that cover scripts and symbols the built-in fonts lack, best first.
// Some may not exist.
std::vector<std::string> fallback_font_files();

}  // namespace kestil::platform
