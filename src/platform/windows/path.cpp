#include "platform/path.h"

#include <algorithm>

#include "platform/path_root.h"

namespace kestil::platform {
namespace {

constexpr std::string_view SEPARATORS = "\\/";

bool has_separator_at(std::string_view path, std::size_t offset) {
    return offset < path.size() && is_path_separator(path[offset]);
}

// \\server\share\, which also covers \\?\C:\ and \\.\device\; and \\?\UNC\server\share\ .
PathRoot share_root(std::string_view path) {
    const int names = path.starts_with(R"(\\?\UNC\)") ? 4 : 2;
    std::size_t length = 2;
    for (int i = 0; i < names; ++i) {
        length = std::min(path.find_first_of(SEPARATORS, length), path.size() - 1) + 1;
    }
    std::string normal(path.substr(0, length));
    std::ranges::replace(normal, '/', '\\');
    if (!normal.ends_with('\\')) normal += '\\';
    return {length, normal, true};
}

}  // namespace

const char PATH_SEPARATOR = '\\';

bool is_path_separator(char character) {
    return character == '\\' || character == '/';
}

PathRoot path_root(std::string_view path) {
    if (has_separator_at(path, 0)) {
        return has_separator_at(path, 1) ? share_root(path) : PathRoot{1, "\\", false};
    }
    if (path.size() < 2 || path[1] != ':') return {};
    const auto drive = static_cast<char>(path[0] & ~0x20);  // In upper case, if it is a letter.
    if (drive < 'A' || drive > 'Z') return {};
    if (has_separator_at(path, 2)) return {3, {drive, ':', '\\'}, true};
    return {2, {drive, ':'}, false};
}

}  // namespace kestil::platform
