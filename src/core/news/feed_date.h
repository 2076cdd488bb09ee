#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestil {

// Unix seconds of an RFC 3339 or RFC 822 date, the latter as loosely as sites write it. A time
// without a known zone is taken as UTC.
std::optional<std::int64_t> parse_feed_date(std::string_view text);

}  // namespace kestil
