// Web addresses, all of which come from strangers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestil {

// Begins with http:// or https://, white space and letter case aside.
bool is_web_address(std::string_view text);

// The root page of the site that a web address lies on; none when it names no host.
std::optional<std::string> site_address(std::string_view address);

// Where `reference` leads when it is found on the page at `base` (RFC 3986).
std::string resolve_address(std::string_view base, std::string_view reference);

// The same address, without the characters that could end it early in a request or on a browser's
// command line.
std::string escaped_address(std::string_view address);

// None for what is not worth trying to download.
std::optional<std::string> normalize_picture_address(std::string_view text);

}  // namespace kestil
