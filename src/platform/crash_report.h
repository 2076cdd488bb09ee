// How the systems' fault handlers reach the crash handler. Private to this layer.
#pragma once

#include <string_view>

namespace kestil::platform {

// How long anything waits for a crash report, which can hang on a lock that the failure left held.
inline constexpr int CRASH_REPORT_SECONDS = 10;

// Calls the crash handler, for the first failure only, and ends the process.
[[noreturn]] void report_crash(std::string_view description);

// Each system implements these.
void catch_system_faults();
void reserve_stack_for_crash_report();  // For the calling thread.
[[noreturn]] void end_crashed_process();

}  // namespace kestil::platform
