#pragma once

#include <string_view>

#include "base/result.h"

namespace kestil::platform {

// Opens a path or an address with its associated program. No command interpreter sees `target`,
// and a failure shows no dialog. Opening a program runs it: check targets that come from outside.
Result<void> open_with_default_handler(std::string_view target);

// The system's sound for a warning.
void warning_beep();

}  // namespace kestil::platform
