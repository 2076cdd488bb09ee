#include "platform/linux/posix.h"

#include <system_error>

#include <fmt/core.h>

namespace kestil::platform {

Error system_error(int code) {
    return {fmt::format("{} (os error {})", std::generic_category().message(code), code)};
}

Error last_error() {
    return system_error(errno);
}

}  // namespace kestil::platform
