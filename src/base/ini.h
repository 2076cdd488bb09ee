// The "[section]" and "key=value" text of backup profiles and of events.dat.
#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace kestil {

// Keys are trimmed and in lower case; values are as written, blanks included.
using IniSection = std::map<std::string, std::string, std::less<>>;

// Everything under the headers of that name, in any letter case. Of equal keys the last one counts.
// A line that is not UTF-8 is read as Latin-1.
IniSection read_ini_section(std::string_view bytes, std::string_view name);

// A decimal number that may have a sign and blanks around it; none when it does not fit `T`.
template <typename T>
std::optional<T> ini_number(std::string_view value) {
    value = trim(value);
    if (value.starts_with('+') && !value.starts_with("+-")) value.remove_prefix(1);
    T number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
    return number;
}

}  // namespace kestil
