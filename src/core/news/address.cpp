/*
 * Takes web addresses apart and builds new ones from the pieces. split_address cuts an address
 * into views of the caller's text, and the functions for sites, relative references and escaping
 * work from those parts. The parts keep their marks, so plain joining restores an address.
 */
#include "core/news/address.h"

#include <fmt/core.h>

#include "base/text.h"

namespace kestil {
namespace {

// In bytes; an address of exactly this length is already refused.
constexpr std::size_t PICTURE_ADDRESS_LIMIT = 2000;

// Joined, they are the whole address. Each keeps its mark: "https:", "//host", "/a", "?b", "#c".
struct AddressParts {
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;
};

AddressParts split_address(std::string_view rest) {
    // A size of npos takes all that is left, so a missing mark needs no case of its own. Each call
    // eats the front of `rest`, which fixes the order of the calls below.
    const auto take = [&](std::size_t size) {
        const std::string_view part = rest.substr(0, size);
        rest.remove_prefix(part.size());
        return part;
    };
    AddressParts parts;
    const std::size_t mark = rest.find_first_of(":/?#");
    // The colon must come before any slash, question mark or hash: "a/b:c" has no scheme.
    if (mark != rest.npos && mark > 0 && rest[mark] == ':') parts.scheme = take(mark + 1);
    if (rest.starts_with("//")) parts.authority = take(rest.find_first_of("/?#", 2));
    parts.path = take(rest.find_first_of("?#"));
    parts.query = take(rest.find('#'));
    parts.fragment = rest;
    return parts;
}

// `path` is empty or begins with a slash.
std::string without_dot_segments(std::string_view path) {
    std::string plain;
    while (!path.empty()) {
        const std::string_view segment = path.substr(0, path.find('/', 1));
        path.remove_prefix(segment.size());
        // Each kept segment begins with a slash, so this removes exactly the last one: "/a/b/../c"
        // becomes "/a/c". At the root, ".." has nothing to remove and is dropped.
        if (segment == "/.." && !plain.empty()) plain.erase(plain.rfind('/'));
        if (segment != "/." && segment != "/..") {
            plain += segment;
        } else if (path.empty()) {
            // A dot segment at the end names a folder, so "/a/b/.." becomes "/a/".
            plain += '/';
        }
    }
    return plain;
}

}  // namespace

bool is_web_address(std::string_view text) {
    const std::string start = to_ascii_lower(trim_start(text).substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

std::optional<std::string> site_address(std::string_view address) {
    const AddressParts parts = split_address(address);
    if (!is_web_address(address) || parts.authority == "//") return std::nullopt;
    return fmt::format("{}{}/", parts.scheme, parts.authority);
}

std::string resolve_address(std::string_view base, std::string_view reference) {
    const AddressParts from = split_address(base);
    const AddressParts to = split_address(reference);
    if (!to.scheme.empty() || from.authority.empty()) return std::string(reference);
    if (!to.authority.empty()) return fmt::format("{}{}", from.scheme, reference);

    std::string path(to.path.empty() ? from.path : to.path);
    // Replaces what follows the base path's last slash. A base without a path yields just "/" and
    // the reference, so the path begins with a slash as without_dot_segments requires.
    if (!path.starts_with('/'))
        path = fmt::format("{}/{}", from.path.substr(0, from.path.rfind('/')), to.path);
    return fmt::format("{}{}{}{}{}", from.scheme, from.authority, without_dot_segments(path),
                       to.path.empty() && to.query.empty() ? from.query : to.query, to.fragment);
}

std::string escaped_address(std::string_view address) {
    const AddressParts parts = split_address(address);
    // A host's name outside ASCII has a coding of its own, which is the client's to apply.
    const std::size_t host_end = parts.scheme.size() + parts.authority.size();
    std::string escaped;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const auto byte = static_cast<unsigned char>(address[i]);
        // A percent sign passes unchanged, so existing escapes are not escaped twice. The byte is
        // unsigned because a negative char would count as below a space.
        if (byte <= ' ' || byte == '"' || byte == 0x7F || (byte > 0x7F && i >= host_end)) {
            escaped += fmt::format("%{:02X}", byte);
        } else {
            escaped += address[i];
        }
    }
    return escaped;
}

std::optional<std::string> normalize_picture_address(std::string_view text) {
    std::string address(trim(text));
    // Done before the check, which would refuse an address without a scheme; the added characters
    // count towards the limit.
    if (address.starts_with("//")) address.insert(0, "https:");
    if (!is_web_address(address) || address.size() >= PICTURE_ADDRESS_LIMIT) return std::nullopt;
    return address;
}

}  // namespace kestil
