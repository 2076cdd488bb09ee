#pragma once

#include <string_view>

namespace kestil::platform {

// Runs once, on whichever thread failed or on one made for it, with the rest of the program in an
// unknown state. The process ends when it returns.
using CrashHandler = void (*)(std::string_view description);

// Covers uncaught exceptions, abort, and hardware faults such as access violations and stack
// overflows, on every thread, in place of the system's own report. Call it first thing in main.
void install_crash_handler(CrashHandler handler);

}  // namespace kestil::platform
