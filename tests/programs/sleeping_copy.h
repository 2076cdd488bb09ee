// For the test programs that stand for a script which starts another program and goes on.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/process.h"
#include "platform/thread.h"

namespace kestil {

[[noreturn]] inline void sleep_for_good() {
    for (;;) platform::sleep_millis(1000);
}

// Starts `self` with the argument "sleep" through the command interpreter, which passes our three
// streams on. True when it was started.
inline bool start_sleeping_copy(const std::string& self) {
    const std::string command = platform::RUNS_ON_WINDOWS ? "start \"\" /b \"" + self + "\" sleep"
                                                          : "'" + self + "' sleep &";
    return std::system(command.c_str()) == 0;
}

}  // namespace kestil
