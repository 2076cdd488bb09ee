/*
 * Ranks icons against a typed query and picks the rows of tiles. A search splits the query into
 * lower-case words, scores each against an icon's name, its pad's name and its command's file
 * name, and drops the icon once a word matches none of them. The best scores are averaged and
 * packed with the launch count into one number, so that sorting compares mostly integers. Results
 * are ItemPlace indexes into the caller's pads, so they go stale once items move.
 */
#include "core/launcher/quick.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/clock.h"

namespace kestil {
namespace {

constexpr int FILE_NAME_PENALTY = 100;
// Subtracted from every score on a pad's name. An exact pad name gives 1000 - 400 = 600, still
// above the 300 of letters scattered through an icon's own name, while scattered letters in a
// pad's name give -100.
constexpr int PAD_NAME_PENALTY = 400;

bool all_alphanumeric(std::string_view word) {
    for (std::size_t at = 0; at < word.size();) {
        if (!is_alphanumeric(next_char(word, at))) return false;
    }
    return true;
}

// `found` is the first place where `word` is in `text`. Both are whole UTF-8, so every such place
// starts a character.
bool begins_a_word(std::string_view word, std::string_view text, std::size_t found) {
    // A word with punctuation in it, such as "c++", never earns the word-start score.
    if (!all_alphanumeric(word)) return false;
    // Later places count too: "fox" in "firefox fox" first stands after an "e", but its second
    // place follows a space.
    for (std::size_t at = found; at != text.npos; at = text.find(word, at + 1)) {
        // previous_char gets a copy, because `at` is still needed for the next find.
        std::size_t before = at;
        if (at == 0 || !is_alphanumeric(previous_char(text, before))) return true;
    }
    return false;
}

// Tells whether the characters of `word` occur in `text` in the same order, with gaps allowed.
// Taking the earliest place for each leaves the most text for the rest, so no backtracking is
// needed: "ffx" in "firefox" is found at 0, 4 and 6.
bool occurs_scattered(std::string_view word, std::string_view text) {
    for (std::size_t at = 0, from = 0; at < word.size();) {
        // Whole characters are looked up, not bytes, so that the bytes of one character cannot
        // match parts of several others.
        const std::size_t start = at;
        next_char(word, at);
        from = text.find(word.substr(start, at - start), from);
        if (from == std::string_view::npos) return false;
        from += at - start;
    }
    return true;
}

// Both texts must be in lower case already. Before the penalty, an equal text gives 1000, a prefix
// 800 to 900, a word start 800, any other place 600 to 699 and scattered characters 300. Shorter
// texts and earlier places win within their kind: "fire" in "firefox" gives 900 - 7 = 893.
std::optional<int> score_of_lower(std::string_view word, std::string_view text, int penalty = 0) {
    const auto at_most_100 = [](std::size_t n) {
        return static_cast<int>(std::min<std::size_t>(n, 100));
    };
    const std::size_t at = text.find(word);
    if (at == 0) return (text == word ? 1000 : 900 - at_most_100(text.size())) - penalty;
    if (at != text.npos)
        return (begins_a_word(word, text, at) ? 800 : 700 - at_most_100(at)) - penalty;
    if (word.size() >= 2 && occurs_scattered(word, text)) return 300 - penalty;
    return std::nullopt;
}

// The last element is the word being built. White space opens a new one only when that is not
// empty, so runs of spaces add nothing, and a query of white space alone gives no words.
std::vector<std::string> lower_case_words(std::string_view query) {
    std::vector<std::string> words(1);
    const std::string lower = to_lower(query);
    for (std::size_t at = 0; at < lower.size();) {
        const char32_t character = next_char(lower, at);
        if (!is_white_space(character)) {
            append_char(words.back(), character);
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// As Path::stem, without its copies: this runs for every icon at every key.
std::string_view stem_of(std::string_view path) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    while (!path.empty() && separator(path.back())) path.remove_suffix(1);
    std::size_t name = path.size();
    while (name > 0 && !separator(path[name - 1])) --name;
    path.remove_prefix(name);
    const std::size_t dot = path.rfind('.');
    // A leading dot belongs to the name, so ".profile" stays whole. Without a dot, rfind gives
    // npos and substr keeps everything.
    return dot == 0 ? path : path.substr(0, dot);
}

// A match's lower-case name is a range of one buffer for the whole search, which spares a string
// for each icon at every key; `order` holds the score and the launches, so that one comparison
// ranks by both.
struct QuickMatch {
    std::uint64_t order = 0;
    // An offset and not a view, since the buffer may move as it grows.
    std::size_t name_at = 0;
    std::size_t name_size = 0;
    ItemPlace place;
};

// Smaller values rank first. Flipping the sign bit puts negative scores below positive ones in
// unsigned order, and the complements turn both halves round, so a higher score comes first and,
// at equal scores, more launches. `launches` must stay 32 bits wide, or its complement would spill
// into the score's half.
std::uint64_t order_of(int score, std::uint32_t launches) {
    const auto biased = static_cast<std::uint32_t>(score) ^ 0x8000'0000U;
    return (std::uint64_t{~biased} << 32) | ~launches;
}

}  // namespace

std::optional<int> quick_score(std::string_view word, std::string_view text) {
    return score_of_lower(word, to_lower(text));
}

std::vector<ItemPlace> quick_search(const std::vector<Pad>& pads, std::string_view query) {
    const std::vector<std::string> words = lower_case_words(query);
    if (words.empty()) return {};
    std::vector<QuickMatch> matches;
    std::string names;
    std::string stem;
    // A pad's scores are the same for all its icons, so they are worked out once per pad.
    std::vector<std::optional<int>> pad_scores(words.size());
    for (std::size_t p = 0; p < pads.size(); ++p) {
        const std::string pad_name = to_lower(pads[p].name);
        for (std::size_t w = 0; w < words.size(); ++w) {
            pad_scores[w] = score_of_lower(words[w], pad_name, PAD_NAME_PENALTY);
        }
        for (std::size_t i = 0; i < pads[p].items.size(); ++i) {
            const Item& item = pads[p].items[i];
            const std::size_t name_at = names.size();
            append_lower(names, item.name);
            // This view holds only until `names` grows again, which is at the next icon. The stem
            // has its own buffer for that reason.
            const std::string_view name = std::string_view(names).substr(name_at);
            stem.clear();
            append_lower(stem, stem_of(item.cmdline));
            std::optional<int> sum = 0;
            for (std::size_t w = 0; sum && w < words.size(); ++w) {
                // No score sorts below every score.
                const auto best = std::max({score_of_lower(words[w], name), pad_scores[w],
                                            score_of_lower(words[w], stem, FILE_NAME_PENALTY)});
                // One word without a match empties the sum, which also ends the loop.
                sum = best ? std::optional(*sum + *best) : std::nullopt;
            }
            const auto word_count = static_cast<int>(words.size());
            if (sum) {
                // The average is cut to a whole number, so near-equal sums tie and the launches
                // decide: for two words, 1493 and 1492 both give 746.
                matches.push_back(
                    {order_of(*sum / word_count, item.launches), name_at, name.size(), {p, i}});
            } else {
                // Takes back the name of an icon that did not match; ranges stored earlier lie
                // before it.
                names.resize(name_at);
            }
        }
    }

    const std::string_view all_names = names;
    // Equal orders fall back to the lower-case name, and equal names keep the order of the pads.
    std::stable_sort(matches.begin(), matches.end(), [&](const QuickMatch& a, const QuickMatch& b) {
        if (a.order != b.order) return a.order < b.order;
        return all_names.substr(a.name_at, a.name_size) < all_names.substr(b.name_at, b.name_size);
    });
    std::vector<ItemPlace> places;
    places.reserve(matches.size());
    for (const QuickMatch& match : matches) places.push_back(match.place);
    return places;
}

QuickTiles quick_tiles(const std::vector<Pad>& pads) {
    std::vector<ItemPlace> launched;
    for (std::size_t p = 0; p < pads.size(); ++p) {
        for (std::size_t i = 0; i < pads[p].items.size(); ++i) {
            if (pads[p].items[i].launches > 0) launched.push_back({p, i});
        }
    }
    // Copies `launched` as it stands at the call and sorts the largest value first, with ties in
    // pad order. The places come from these same pads, so item_at has an item for each.
    const auto first_row_by = [&](auto field) {
        std::vector<ItemPlace> row = launched;
        std::stable_sort(row.begin(), row.end(), [&](ItemPlace a, ItemPlace b) {
            return item_at(pads, a)->*field > item_at(pads, b)->*field;
        });
        row.resize(std::min(row.size(), QUICK_TILES_PER_ROW));
        return row;
    };
    QuickTiles tiles{.recent = first_row_by(&Item::last_launch)};
    // Must come between the two calls, since it keeps an icon out of both rows. With eight
    // launched icons, six are recent and the other two fill the second row.
    for (const ItemPlace place : tiles.recent) std::erase(launched, place);
    tiles.most_used = first_row_by(&Item::launches);
    return tiles;
}

// Indexes run through `recent` and then `most_used`. A column past the end of the other row goes
// to its last tile: with rows of 6 and 2, tile 4 leads to 7, and 7 leads back to 1. With an empty
// row the selection stays, which also keeps the subtractions from wrapping.
std::size_t tile_in_other_row(const QuickTiles& tiles, std::size_t selected) {
    const std::size_t upper = tiles.recent.size();
    const std::size_t lower = tiles.most_used.size();
    if (upper == 0 || lower == 0) return selected;
    return selected < upper ? upper + std::min(selected, lower - 1)
                            : std::min(selected - upper, upper - 1);
}

std::string launch_count_text(const Item& item) {
    const std::optional<DateTime> last = platform::to_local(item.last_launch);
    return fmt::format("Launched {} time{}, last {}", item.launches, item.launches == 1 ? "" : "s",
                       last ? format_time(*last, "%Y-%m-%d %H:%M") : "");
}

}  // namespace kestil
