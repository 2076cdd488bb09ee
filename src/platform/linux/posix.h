// What every use of the system's calls needs. Only for this folder.
#pragma once

#include <cerrno>

#include "base/result.h"

namespace kestil::platform {

// The system's message, followed by " (os error N)".
Error system_error(int code);
Error last_error();

// Repeats a call that a signal interrupted.
template <typename Call>
auto retrying(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

}  // namespace kestil::platform
