#include "core/launcher/pads.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "base/text.h"
#include "core/launcher/launch.h"

namespace kestil {
namespace {

constexpr std::size_t MAX_PADS = 10;
constexpr Vec2 FIRST_PAD_POSITION{60, 60};
constexpr float PAD_STAGGER = 90;
// Above it, a floating pad's title bar would be off the screen.
constexpr float HIGHEST_CLIENT_TOP = 30;
constexpr float REFACTOR_GAP = 10;
constexpr double PEEK_LINGER = 0.4;
constexpr double DOUBLE_PRESS_SECONDS = 0.5;
constexpr double HOLD_OFF_SECONDS = 0.6;

float squared_distance(Rect rect, Vec2 point) {
    const float x = std::max({rect.min.x - point.x, point.x - rect.max.x, 0.F});
    const float y = std::max({rect.min.y - point.y, point.y - rect.max.y, 0.F});
    return x * x + y * y;
}

void on_top_press(EdgeGestures& state, const std::vector<Pad>& pads, double now) {
    const TopClickAction action = std::exchange(state.top_click_action, TopClickAction::None);
    if (action == TopClickAction::None || now - state.top_click_time > DOUBLE_PRESS_SECONDS) {
        const bool any_open = std::any_of(pads.begin(), pads.end(), [&](const Pad& pad) {
            return !pad.floating && state.open_pads.contains(pad.name);
        });
        state.top_click_action = any_open ? TopClickAction::CloseAll : TopClickAction::OpenAll;
        state.top_click_time = now;
        return;
    }
    for (const Pad& pad : pads) {
        if (pad.floating) continue;
        state.open_pads.erase(pad.name);
        if (action == TopClickAction::OpenAll) state.open_pads.insert(pad.name);
    }
    state.pads_hold_off_until = now + HOLD_OFF_SECONDS;
}

}  // namespace

const Item* item_at(const std::vector<Pad>& pads, ItemPlace place) {
    if (place.pad >= pads.size() || place.item >= pads[place.pad].items.size()) return nullptr;
    return &pads[place.pad].items[place.item];
}

Vec2 pad_position(const Pad& pad, std::size_t index) {
    const Vec2 stored =
        pad.pos.value_or(FIRST_PAD_POSITION + Vec2{PAD_STAGGER * static_cast<float>(index), 0});
    return {stored.x, stored.y < HIGHEST_CLIENT_TOP ? FIRST_PAD_POSITION.y : stored.y};
}

Result<std::string> check_pad_name(const std::vector<Pad>& pads, std::size_t index,
                                   std::string_view typed) {
    const std::string_view name = trim(typed);
    if (name.empty()) return Error{"Enter a pad name."};
    if (index == pads.size() && pads.size() >= MAX_PADS) return Error{"10 Pads max"};
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (i != index && pads[i].name == name) return Error{"That Pad name is already in use."};
    }
    return std::string(name);
}

void refactor_pads(Store& store, float width) {
    std::vector<Pad*> order;
    order.reserve(store.pads.size());
    for (Pad& pad : store.pads) order.push_back(&pad);
    const auto left_edge = [](const Pad* pad) {
        return pad->pos ? pad->pos->x : std::numeric_limits<float>::max();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const Pad* a, const Pad* b) { return left_edge(a) < left_edge(b); });

    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const float step = width / static_cast<float>(order.size());
        Pad& pad = *order[slot];
        const Vec2 size = pad.size.value_or(DEFAULT_PAD_SIZE);
        pad.size = {std::min(size.x, step - REFACTOR_GAP), size.y};
        pad.pos = {step * static_cast<float>(slot) + REFACTOR_GAP, pad.pos ? pad.pos->y : 0};
    }
}

std::string auto_close_duration_text(std::uint32_t seconds) {
    if (seconds < 60) return fmt::format("{} seconds", seconds);
    return seconds == 60 ? "1 minute" : fmt::format("{} minutes", seconds / 60);
}

std::size_t insertion_index(std::span<const Rect> cells, Vec2 cursor) {
    const auto nearest = std::min_element(cells.begin(), cells.end(), [&](Rect a, Rect b) {
        return squared_distance(a, cursor) < squared_distance(b, cursor);
    });
    if (nearest == cells.end()) return 0;
    return static_cast<std::size_t>(nearest - cells.begin()) +
           (cursor.x >= nearest->center().x ? 1 : 0);
}

Result<void> move_item(std::vector<Pad>& pads, ItemPlace from, ItemPlace to) {
    const Item* moving = item_at(pads, from);
    if (moving == nullptr) return Error{"Nothing to move."};
    std::vector<Item>& source = pads[from.pad].items;
    std::vector<Item>& target = pads[to.pad].items;
    const auto is_copy = [&](const Item& item) { return is_same_icon(item, *moving); };
    if (from.pad != to.pad && std::any_of(target.begin(), target.end(), is_copy)) {
        return Error{"That icon is already on the other pad."};
    }
    if (from.pad == to.pad && from.item < to.item) --to.item;

    Item item = std::move(source[from.item]);
    source.erase(source.begin() + static_cast<std::ptrdiff_t>(from.item));
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(std::min(to.item, target.size())),
                  std::move(item));
    return {};
}

void EdgeGestures::toggle_pad(const std::string& name) {
    if (open_pads.erase(name) == 0) open_pads.insert(name);
}

void apply_top_edge_gestures(EdgeGestures& state, const std::vector<Pad>& pads, EdgeInput input,
                             double now) {
    // A monitor above the main one has negative coordinates, and all of it is not the edge.
    const float y = input.cursor.y;
    const bool at_top = y >= 0 && y < EDGE_ZONE;
    if (at_top || (state.pads_peek && y >= 0 && y < NAME_STRIP_HEIGHT)) {
        state.pads_peek = true;
        state.pads_peek_at = now;
    } else if (now - state.pads_peek_at > PEEK_LINGER) {
        state.pads_peek = false;
    }
    if (at_top && input.primary_pressed) on_top_press(state, pads, now);
    if (!at_top || !input.secondary_pressed) return;

    for (std::size_t i = 0; i < pads.size(); ++i) {
        const float x = input.cursor.x - pad_position(pads[i], i).x;
        if (!pads[i].floating && x >= 0 && x < pads[i].size.value_or(DEFAULT_PAD_SIZE).x) {
            state.toggle_pad(pads[i].name);
        }
    }
}

}  // namespace kestil
