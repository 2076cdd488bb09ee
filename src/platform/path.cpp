#include "platform/path.h"

#include <algorithm>

#include "platform/path_root.h"

namespace kestil::platform {
namespace {

// The names after the root, pointing into `path`.
std::vector<std::string_view> names_in(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t start = path_root(path).length; start < path.size();) {
        std::size_t end = start;
        while (end < path.size() && !is_path_separator(path[end])) ++end;
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && (name != "." || start == 0)) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// `path` up to the end of `part`, which points into it.
std::string_view up_to(std::string_view path, std::string_view part) {
    return path.substr(0, static_cast<std::size_t>(part.data() - path.data()) + part.size());
}

std::string_view file_name_in(std::string_view path) {
    const auto names = names_in(path);
    if (names.empty() || names.back() == "." || names.back() == "..") return {};
    return names.back();
}

std::string_view stem_of(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    return dot == 0 ? file_name : file_name.substr(0, dot);
}

}  // namespace

bool Path::is_absolute() const {
    return path_root(text_).is_absolute;
}

Path Path::parent() const {
    const auto names = names_in(text_);
    if (names.empty()) return {};
    if (names.size() == 1) return Path(text_.substr(0, path_root(text_).length));
    return Path(up_to(text_, names[names.size() - 2]));
}

std::string Path::file_name() const {
    return std::string(file_name_in(text_));
}

std::string Path::stem() const {
    return std::string(stem_of(file_name_in(text_)));
}

std::string Path::extension() const {
    const std::string_view name = file_name_in(text_);
    return std::string(name.substr(std::min(stem_of(name).size() + 1, name.size())));
}

Path Path::with_extension(std::string_view extension) const {
    const std::string_view name = file_name_in(text_);
    if (name.empty()) return *this;
    Path changed(up_to(text_, stem_of(name)));
    if (!extension.empty()) changed.text_.append(".").append(extension);
    return changed;
}

std::vector<std::string> Path::components() const {
    std::vector<std::string> components;
    if (PathRoot root = path_root(text_); root.length > 0)
        components.push_back(std::move(root.normal));
    for (const std::string_view name : names_in(text_)) components.emplace_back(name);
    return components;
}

bool Path::starts_with(const Path& folder) const {
    const auto prefix = folder.components();
    const auto own = components();
    return std::ranges::mismatch(prefix, own).in1 == prefix.end();
}

Path Path::operator/(std::string_view tail) const {
    if (empty() || path_root(tail).length > 0) return Path(tail);
    Path joined = *this;
    if (!is_path_separator(text_.back())) joined.text_ += PATH_SEPARATOR;
    joined.text_ += tail;
    return joined;
}

bool operator==(const Path& a, const Path& b) {
    return a.text_ == b.text_ || a.components() == b.components();
}

bool operator<(const Path& a, const Path& b) {
    return a.components() < b.components();
}

}  // namespace kestil::platform
