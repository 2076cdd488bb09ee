#include "platform/folders.h"

namespace kestil::platform {

std::optional<Path> executable_folder() {
    const auto executable = executable_path();
    if (!executable) return std::nullopt;
    return executable->parent();
}

}  // namespace kestil::platform
