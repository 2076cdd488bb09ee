#pragma once

#include <string>
#include <string_view>

#include "base/picture.h"
#include "base/result.h"
#include "platform/path.h"

namespace kestil::platform {

// Opens a path or an address with its associated program. No command interpreter sees `target`,
// and a failure shows no dialog. Opening a program runs it: check targets that come from outside.
Result<void> open_with_default_handler(std::string_view target);

// The system's sound for a warning.
void warning_beep();
// The system's own cmd.exe, whatever the search path and the environment say.
Path command_interpreter();

// The icon that Explorer shows, in the smallest of the system's sizes (16, 32, 48 and 256 pixels)
// that is at least `pixels`, or its largest. It may be asked for on any thread.
Result<RgbaPicture> shell_icon_rgba(const Path& path, int pixels);

// What the file system keeps for a reparse point; empty for every other path.
std::string read_reparse_data(const Path& path);

}  // namespace kestil::platform
