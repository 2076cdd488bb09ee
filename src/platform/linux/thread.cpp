#include "platform/thread.h"

#include <cstdio>
#include <cstdlib>

namespace kestil::platform {

void exit_process(int exit_code) {
    std::fflush(stdout);
    std::_Exit(exit_code);
}

}  // namespace kestil::platform
