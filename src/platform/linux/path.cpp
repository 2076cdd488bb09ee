#include "platform/path.h"

#include "platform/path_root.h"

namespace kestil::platform {

const char PATH_SEPARATOR = '/';

bool is_path_separator(char character) {
    return character == '/';
}

PathRoot path_root(std::string_view path) {
    if (!path.starts_with('/')) return {};
    return {1, "/", true};
}

}  // namespace kestil::platform
