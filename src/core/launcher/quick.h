// Quick Launch's search and its lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/launcher/pads.h"

namespace kestil {

inline constexpr std::size_t QUICK_TILES_PER_ROW = 6;

// `word` is in lower case already.
std::optional<int> quick_score(std::string_view word, std::string_view text);

// The icons that match every word of the query, best first.
std::vector<ItemPlace> quick_search(const std::vector<Pad>& pads, std::string_view query);

// One row of tiles each; no icon is in both.
struct QuickTiles {
    std::vector<ItemPlace> recent;
    std::vector<ItemPlace> most_used;
};

QuickTiles quick_tiles(const std::vector<Pad>& pads);

// The tile in the other row nearest to `selected`, counting through both rows.
std::size_t tile_in_other_row(const QuickTiles& tiles, std::size_t selected);

std::string launch_count_text(const Item& item);

}  // namespace kestil
