// Some sites give an RSS item an image element, which no format has. A plain search of the
// document's text finds those.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestil {

struct RawItem {
    std::optional<std::string> link;
    std::optional<std::string> image;
};

// One for each item block, in order.
std::vector<RawItem> scan_raw_items(std::string_view bytes);

}  // namespace kestil
