// The pads' rules and geometry. Positions are screen points.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/store/store.h"

namespace kestil {

inline constexpr Vec2 DEFAULT_PAD_SIZE{520, 524};
inline constexpr float NAME_STRIP_HEIGHT = 28;
// How near a screen edge the cursor counts as pushed against it.
inline constexpr float EDGE_ZONE = 5;

struct ItemPlace {
    std::size_t pad = 0;
    std::size_t item = 0;

    friend bool operator==(ItemPlace, ItemPlace) = default;
};

// Null when no item stands there.
const Item* item_at(const std::vector<Pad>& pads, ItemPlace place);

// Where the pad's client area lies when it floats; docked, it keeps the x.
Vec2 pad_position(const Pad& pad, std::size_t index);

// The trimmed name, if it may be given to the pad at `index`, which is one past the end for a new
// pad.
Result<std::string> check_pad_name(const std::vector<Pad>& pads, std::size_t index,
                                   std::string_view typed);

// Side by side across `width`, in the order in which they stand.
void refactor_pads(Store& store, float width);

std::string auto_close_duration_text(std::uint32_t seconds);

// Before or after the cell nearest to the cursor.
std::size_t insertion_index(std::span<const Rect> cells, Vec2 cursor);

// `to` is an insertion index as it was before the item left its place.
Result<void> move_item(std::vector<Pad>& pads, ItemPlace from, ItemPlace to);

enum class TopClickAction : std::uint8_t { OpenAll, CloseAll, None };

// What the mouse has done at the screen's edges.
struct EdgeGestures {
    // The names of the docked pads that are pulled down.
    std::set<std::string> open_pads;
    bool pads_peek = false;
    double pads_peek_at = 0;
    double top_click_time = 0;
    TopClickAction top_click_action = TopClickAction::None;
    // Until then, the clicks of a double press at the edge do not count as clicks on a name strip.
    double pads_hold_off_until = 0;

    void toggle_pad(const std::string& name);
};

struct EdgeInput {
    Vec2 cursor;
    bool primary_pressed = false;  // since the frame before
    bool secondary_pressed = false;
};

void apply_top_edge_gestures(EdgeGestures& state, const std::vector<Pad>& pads, EdgeInput input,
                             double now);

}  // namespace kestil
