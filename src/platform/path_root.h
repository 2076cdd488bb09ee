// The part of Path that differs between systems. Private to this layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestil::platform {

struct PathRoot {
    std::size_t length = 0;    // In the text as written; 0 when the path has no root.
    std::string normal{};      // The one spelling that comparisons use.
    bool is_absolute = false;  // "C:" and "\" are roots that still depend on the current folder.
};

PathRoot path_root(std::string_view path);

}  // namespace kestil::platform
