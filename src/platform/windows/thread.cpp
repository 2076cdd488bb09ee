#include "platform/thread.h"

#include <cstdio>

#include "platform/windows/win32.h"

namespace kestil::platform {

void exit_process(int exit_code) {
    std::fflush(stdout);
    // Stops the other threads before any library is told to clean up.
    ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace kestil::platform
