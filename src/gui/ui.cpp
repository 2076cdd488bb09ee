/*
 * Places items with a moving cursor inside a stack of regions, and turns the mouse's dealings with
 * a rectangle into a `Response` through ImGui. For each item `corner_for` picks the corner and
 * `advance` records the room taken and moves the cursor on, so the two belong together. Containers
 * push a region, run their body in it and report how far its content reached. Some sizes are known
 * only after the content has run, so row heights, column widths and container sizes are stored in
 * the window by id and used the next time round. This needs ids that stay the same from frame to
 * frame.
 */
#include "gui/ui.h"

#include <algorithm>

#include "gui/imgui_types.h"

namespace kestil::gui {
namespace {

constexpr float DISABLED_OPACITY = 0.45F;
constexpr float WRAP_TOLERANCE = 0.01F;

bool centres_vertically(Flow flow) {
    return flow == Flow::right || flow == Flow::right_wrapping || flow == Flow::left ||
           flow == Flow::grid;
}

// From a frame's edge to its content.
Rect inside(const Frame& frame, Rect rect) {
    const Margin& margin = frame.margin;
    return Rect{rect.min + Vec2{margin.left, margin.top},
                rect.max - Vec2{margin.right, margin.bottom}}
        .shrunk(frame.outline.a != 0 ? 1 : 0);
}

}  // namespace

// This outermost region is never popped, so `regions_.back()` is valid outside any container too.
Ui::Ui(Window& window) : window_(window) {
    regions_.push_back({.bounds = window.client_rect()});
}

// Made anew for each use, since both ImGui's current draw list and `enabled` can change while a
// body runs.
Painter Ui::painter() {
    return {window_, *ImGui::GetWindowDrawList(), style_.enabled ? 1 : DISABLED_OPACITY};
}

Id Ui::next_id() {
    Region& region = regions_.back();
    // The id depends on how many were taken before it in the same region, so a call that is made
    // only sometimes shifts the ids of what follows, unless a `scope` surrounds it.
    return region.ids.with(region.id_count++);
}

void Ui::scope(Id key, Body body) {
    const Id outer_scope = std::exchange(scope_, scope_.with(key.value()));
    const Id outer_ids = std::exchange(regions_.back().ids, scope_);
    const std::uint32_t outer_count = std::exchange(regions_.back().id_count, 0);
    body();
    // Putting back the count makes later ids independent of how many the body took. The region is
    // looked up again because containers in the body push to `regions_`, which can move its
    // elements and would leave an earlier reference dangling.
    regions_.back().id_count = outer_count;
    regions_.back().ids = outer_ids;
    scope_ = outer_scope;
}

Rect Ui::available() const {
    const Region& region = regions_.back();
    Rect rest{region.cursor, region.bounds.max};
    // Here the cursor marks the right edge of what is left: with bounds from 0 to 200 and the
    // cursor at 150, the rest runs from 0 to 150.
    if (region.flow == Flow::left) {
        rest.min.x = region.bounds.min.x;
        rest.max.x = region.cursor.x;
    }
    return {rest.min, {std::max(rest.min.x, rest.max.x), std::max(rest.min.y, rest.max.y)}};
}

float Ui::wrap_width() const {
    if (!flows_down() && flow() != Flow::right_wrapping) return UNLIMITED;
    // The whole width and not just the rest of the row, since an item that does not fit in a
    // wrapping row moves to a new one.
    return std::max(regions_.back().bounds.width(), 0.F);
}

Vec2 Ui::corner_for(Vec2 size) {
    Region& region = regions_.back();
    // An item that is first in its row stays there even if it is too wide, as a new row would
    // offer no more room.
    if (region.flow == Flow::right_wrapping && region.cell > 0 &&
        region.cursor.x + size.x > region.bounds.max.x + WRAP_TOLERANCE) {
        end_row();
    }
    Vec2 corner = region.cursor;
    if (region.flow == Flow::left) corner.x -= size.x;
    if (region.flow == Flow::down_centred) {
        corner.x += std::max(region.bounds.width() - size.x, 0.F) / 2;
    }
    // Centring uses the height remembered for this row, because the items still to come may be
    // taller: an item of 20 in a row of 30 starts 5 lower.
    if (centres_vertically(region.flow)) corner.y += std::max(region.row_height - size.y, 0.F) / 2;
    return corner;
}

void Ui::advance(Rect taken) {
    Region& region = regions_.back();
    const Vec2 corner = region.bounds.min;
    float reach = taken.max.x - corner.x;
    if (flows_down()) {
        region.extent.y = std::max(region.extent.y, taken.max.y - corner.y);
        region.cursor.y = taken.max.y + style_.spacing.y;
    } else if (region.flow == Flow::left) {
        // Items hang from the right edge, so the content needs the full width however few there
        // are.
        reach = region.bounds.width();
        region.cursor.x = taken.min.x - style_.spacing.x;
    } else if (region.flow == Flow::grid) {
        // Widths are measured now for the next time, while the cursor moves by the remembered
        // ones. With a column remembered as 80, a cell of 50 and a spacing of 8, the next cell
        // starts 88 further on. A cell wider than remembered pushes the next one aside at once
        // instead of overlapping it.
        auto& widths = region.column_widths;
        widths.resize(std::max<std::size_t>(widths.size(), region.cell + 1));
        widths[region.cell] = std::max(widths[region.cell], taken.width());
        const float column = window_.recall_size(region.id.with("column").with(region.cell)).x;
        region.cursor.x += std::max(column, taken.width()) + style_.spacing.x;
    } else {
        region.cursor.x = taken.max.x + style_.spacing.x;
    }
    region.extent.x = std::max(region.extent.x, reach);
    region.tallest_in_row = std::max(region.tallest_in_row, taken.height());
    ++region.cell;
}

Rect Ui::allocate(Vec2 size) {
    const Rect taken = Rect::at(corner_for(size), size);
    advance(taken);
    return taken;
}

void Ui::space(float points) {
    Region& region = regions_.back();
    if (flows_down()) {
        region.cursor.y += points;
        // The cursor already stands one spacing beyond the last item, and that spacing is not
        // content. With an item ending at 40 and a spacing of 6, a space of 10 moves the cursor
        // from 46 to 56 and the extent to 50.
        region.extent.y =
            std::max(region.extent.y, region.cursor.y - style_.spacing.y - region.bounds.min.y);
    } else {
        // Moves the cursor alone, so space at the end of a row does not make the container wider.
        region.cursor.x += region.flow == Flow::left ? -points : points;
    }
}

void Ui::claim_available() {
    claim_width();
    Region& region = regions_.back();
    region.extent.y = std::max(region.extent.y, region.bounds.height());
}

void Ui::claim_width() {
    Region& region = regions_.back();
    region.extent.x = std::max(region.extent.x, region.bounds.width());
}

void Ui::begin_row() {
    Region& region = regions_.back();
    region.cursor.x = region.flow == Flow::left ? region.bounds.max.x : region.bounds.min.x;
    region.cell = 0;
    region.tallest_in_row = 0;
    if (!flows_down())
        region.row_height = window_.recall_size(region.id.with("row").with(region.row)).y;
}

void Ui::finish_row() {
    Region& region = regions_.back();
    // An empty row leaves no trace, so calling `end_row` twice adds no gap.
    if (flows_down() || region.cell == 0) return;
    window_.remember_size(region.id.with("row").with(region.row), {0, region.tallest_in_row});
    const float bottom = region.cursor.y + region.tallest_in_row;
    region.extent.y = std::max(region.extent.y, bottom - region.bounds.min.y);
    region.cursor.y = bottom + style_.spacing.y;
    ++region.row;
}

void Ui::end_row() {
    finish_row();
    begin_row();
}

Rect Ui::visible_rect() {
    return painter().clip();
}

Response Ui::interact(Rect rect, Id id, Sense sense) {
    Response response{.id = id, .rect = rect};
    const Rect pixels = whole_pixels(rect, window_.pixels_per_point());
    const ImRect box(im(pixels.min), im(pixels.max));
    // ImGui takes an id of 0 to mean none, so the lowest bit is set to rule it out.
    const ImGuiID imgui_id = static_cast<ImGuiID>(id.value() >> 32) | 1;
    // A widget that is disabled or clipped away still gets its `id` and `rect` back, with all else
    // false.
    if (!style_.enabled || !ImGui::ItemAdd(box, imgui_id, nullptr, ImGuiItemFlags_NoNav)) {
        return response;
    }
    if (sense == Sense::hover) {
        response.hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_NoNavOverride);
        return response;
    }

    bool down = false;
    const bool released_inside =
        ImGui::ButtonBehavior(box, imgui_id, &response.hovered, &down,
                              ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                  ImGuiButtonFlags_NoNavFocus);
    // Unlike `MouseClickedCount`, this count outlasts the frame of the press, so it can still be
    // read when the button is released.
    const int presses = ImGui::GetIO().MouseClickedLastCount[ImGuiMouseButton_Left];
    response.held =
        down && ImGui::GetCurrentContext()->ActiveIdMouseButton == ImGuiMouseButton_Left;
    response.pressed = response.held && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    response.press_count = response.pressed ? presses : 0;

    Id& dragged = window_.memory().dragged;
    // The dragged id is kept in the window's memory between frames. The test against `id` makes
    // the start show up once, and storing the id before `dragged` is worked out makes the first
    // frame count as dragged too.
    response.drag_started = sense == Sense::drag && response.held && dragged != id &&
                            ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
    if (response.drag_started) dragged = id;
    response.dragged = dragged == id && response.held;
    response.drag_ended = dragged == id && !response.held;
    if (response.drag_ended) dragged = {};

    // Letting go at the end of a drag is not a click.
    if (released_inside && !response.drag_ended) {
        response.clicked = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
        // In a quick series of clicks, the second and the fourth are double clicks and the third
        // is not.
        response.double_clicked = response.clicked && presses % 2 == 0;
        // `ButtonBehavior` was asked for two buttons, so a release that is not the left one is the
        // right one.
        response.secondary_clicked = !response.clicked;
    }
    return response;
}

void Ui::enrol_for_focus(Response& response) {
    if (!style_.enabled) return;
    window_.focus().enrol(response.id);
    response.focused = window_.focus().is_on(response.id);
}

Vec2 Ui::run_region(Id id, Flow flow, Rect bounds, Body body) {
    const Style outer_style = style_;
    regions_.push_back({.id = id, .flow = flow, .bounds = bounds, .cursor = bounds.min, .ids = id});
    begin_row();
    body();
    // Closes a row that the body left open, whose height would otherwise be missing from the
    // extent.
    finish_row();

    const Region& region = regions_.back();
    for (std::size_t i = 0; i < region.column_widths.size(); ++i) {
        window_.remember_size(id.with("column").with(i), {region.column_widths[i], 0});
    }
    const Vec2 extent = region.extent;
    regions_.pop_back();
    style_ = outer_style;
    return extent;
}

Rect Ui::nest(FunctionRef<Vec2(Id, Rect)> fill) {
    const Id id = next_id();
    // In these two flows the corner is simply the cursor. In the others it depends on the size,
    // which is unknown until `fill` has run, so the remembered one stands in: a group remembered
    // as 60 wide, centred in 200, starts at 70.
    const bool placed_by_size = flow() != Flow::down && flow() != Flow::right_top;
    // Where the place depends on the content's width, the room must not, or the two would chase
    // each other.
    const float width = flow() == Flow::right_wrapping ? wrap_width() : available().width();
    const Vec2 corner = corner_for(placed_by_size ? window_.recall_size(id) : Vec2{});
    // `available` is asked again because `corner_for` may have begun a new row further down.
    const Vec2 size = fill(id, Rect::at(corner, {width, available().height()}));
    if (placed_by_size) window_.remember_size(id, size);

    const Rect taken = Rect::at(corner, size);
    advance(taken);
    return taken;
}

Rect Ui::group(Flow flow, Body body) {
    return nest([&](Id id, Rect room) { return run_region(id, flow, room, body); });
}

Rect Ui::column(float widest, Body body) {
    return nest([&](Id id, Rect room) {
        return run_region(id, Flow::down, Rect::at(room.min, {widest, room.height()}), body);
    });
}

Rect Ui::sized(Vec2 size, Flow flow, Body body) {
    if (size.y > 0) {
        const Rect taken = allocate(size);
        run_region(next_id(), flow, taken, body);
        return taken;
    }
    return nest([&](Id id, Rect room) {
        const Rect bounds = Rect::at(room.min, {size.x, room.height()});
        return Vec2{size.x, run_region(id, flow, bounds, body).y};
    });
}

Rect Ui::frame(const Frame& frame, Body body) {
    return nest([&](Id id, Rect room) {
        const Id box = id.with("frame");
        // The box has to lie beneath the content and so is painted first, with the size it had
        // last time.
        painter().box(Rect::at(room.min, window_.recall_size(box)), frame);
        const Rect bounds = inside(frame, room);
        // Adds back what `inside` took away: with margins of 8 at both sides and no outline,
        // content 100 wide makes a frame of 116.
        const Vec2 size = run_region(id, Flow::down, bounds, body) + room.size() - bounds.size();
        window_.remember_size(box, size);
        return size;
    });
}

void Ui::panel(Rect rect, const Frame& frame, Body body) {
    painter().box(rect, frame);
    clipped(rect, [&] { run_region(next_id(), Flow::down, inside(frame, rect), body); });
}

Vec2 Ui::layer(Layer layer, Id id, Rect area, Vec2 room, Body body) {
    Vec2 size;
    window_.draw_layer(layer, area, [&] {
        size = run_region(id, Flow::down, Rect::at(area.min, room), [&] {
            // Reset inside the region, since `run_region` saves the style before its body and
            // restores it afterwards.
            style_ = {};
            body();
        });
    });
    return size;
}

void Ui::enabled(bool enabled, Body body) {
    // A nested call can switch widgets off but never back on within a disabled part.
    const bool outer = std::exchange(style_.enabled, style_.enabled && enabled);
    body();
    style_.enabled = outer;
}

void Ui::clipped(Rect rect, Body body) {
    const Rect pixels = whole_pixels(rect, window_.pixels_per_point());
    // With `true`, ImGui intersects the rectangle with the current clip, so nested clips can only
    // get smaller.
    ImGui::PushClipRect(im(pixels.min), im(pixels.max), true);
    body();
    ImGui::PopClipRect();
}

}  // namespace kestil::gui
