#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace kestil::platform {

// A file's or folder's name as UTF-8, kept as it was written. Nothing here asks the disk. On
// Windows both the backslash and the slash separate components.
class Path {
public:
    Path() = default;
    explicit Path(std::string_view text) : text_(text) {}

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool is_absolute() const;

    // Empty for a root and for a bare name.
    Path parent() const;

    // The last component; empty for a root and for "..".
    std::string file_name() const;

    // The file name's parts before and after its last dot. A leading dot begins no extension.
    std::string stem() const;
    std::string extension() const;
    Path with_extension(std::string_view extension) const;

    // The root ("C:\", "\\server\share\", "/"), if any, then the names. Repeated separators and
    // "." after the start count for nothing.
    std::vector<std::string> components() const;

    // Whether `folder` is this path or lies above it, by whole components.
    bool starts_with(const Path& folder) const;

    // A `tail` with a root of its own replaces the path: check names that come from outside.
    Path operator/(std::string_view tail) const;
    Path operator/(const Path& tail) const { return *this / tail.text_; }

    // Component by component, case-sensitive but for the drive letter.
    friend bool operator==(const Path& a, const Path& b);
    friend bool operator<(const Path& a, const Path& b);

private:
    std::string text_;
};

// The separator that joining puts in.
extern const char PATH_SEPARATOR;
bool is_path_separator(char character);

}  // namespace kestil::platform

namespace kestil {
using platform::Path;
}

template <>
struct fmt::formatter<kestil::Path> {
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    auto format(const kestil::Path& path, format_context& context) const {
        return fmt::format_to(context.out(), "{}", path.text());
    }
};
