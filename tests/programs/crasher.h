// crasher DOCUMENTS throw|fault|abort|overflow main|worker
// Fails in the named way with Kestil's crash hook installed. Each system's main first makes
// DOCUMENTS the Documents folder of this process.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/log/logbuf.h"
#include "core/store/store_file.h"
#include "platform/crash.h"
#include "platform/thread.h"

namespace kestil {

inline int recurse(const volatile int* caller) {
    const volatile int frame[64] = {*caller};
    return frame[0] == 0 ? recurse(frame) + frame[1] : 0;
}

inline void fail(const std::string& how) {
    if (how == "throw") throw std::runtime_error("boom");
    if (how == "abort") std::abort();
    const volatile int zero = 0;
    if (how == "overflow") recurse(&zero);
    // Not null, which the sanitizers would catch before the system does.
    volatile int* volatile nowhere = reinterpret_cast<int*>(16);
    *nowhere = 1;
}

inline int run_crasher(const Path& documents, const std::string& how, std::string_view thread) {
    // Never write to the user's own log.
    if (!data_dir().starts_with(documents)) return EXIT_FAILURE;

    platform::install_crash_handler(crash_hook);
    if (thread == "main") fail(how);
    platform::start_worker([how] { fail(how); });
    platform::sleep_millis(30'000);
    return EXIT_SUCCESS;
}

}  // namespace kestil
