/*
 * Runs a body inside a clipped viewport and shifts it by an offset kept per area in the window's
 * memory. Bars and viewport follow from the content size measured last time, because the body has
 * not been laid out yet. After the body has run, jumps, scroll requests, the wheel and the bars
 * change the offset in that order. The result is stored for the next frame, and the window is told
 * when it differs from what was drawn.
 */
#include <algorithm>
#include <utility>

#include "gui/imgui_types.h"
#include "gui/ui.h"

namespace kestil::gui {
namespace {

constexpr float BAR_THICKNESS = 12;
constexpr float THUMB_INSET = 3;
constexpr float SHORTEST_THUMB = 24;
constexpr Color THUMB_COLOR{128, 128, 128, 170};
constexpr Color ACTIVE_THUMB_COLOR = rgb(110, 110, 110);
constexpr float POINTS_PER_NOTCH = 60;
constexpr float LOWEST_VIEWPORT = 40;
// Content that claims exactly the viewport must not bring up a bar through rounding.
constexpr float OVERFLOW_TOLERANCE = 0.5F;

Vec2 within(Vec2 offset, Vec2 content, Vec2 view) {
    const auto limit = [](float at, float spare) {
        // Content of 150 in a view of 100 allows offsets from 0 to 50; 100.3 in 100 allows none.
        return spare > OVERFLOW_TOLERANCE ? std::clamp(at, 0.F, spare) : 0;
    };
    return {limit(offset.x, content.x - view.x), limit(offset.y, content.y - view.y)};
}

struct Bars {
    bool upright = false;
    bool sideways = false;
};

// Each bar takes its room from the content's, so one can bring the other.
Bars bars_for(Vec2 content, Vec2 area, bool sideways_allowed) {
    Bars bars;
    bars.upright = content.y > area.y + OVERFLOW_TOLERANCE;
    bars.sideways = sideways_allowed &&
                    content.x > area.x - (bars.upright ? BAR_THICKNESS : 0) + OVERFLOW_TOLERANCE;
    // In an area of 100 by 100, content of 120 by 95 needs a sideways bar, which leaves 88 of
    // height and so brings the upright one. No further round is needed, since a second bar cannot
    // make the first superfluous.
    if (bars.sideways) bars.upright = content.y > area.y - BAR_THICKNESS + OVERFLOW_TOLERANCE;
    return bars;
}

}  // namespace

Vec2 Ui::scroll_area(std::string_view name, const ScrollOptions& options, Body body) {
    const Id area_id = id(name);
    const Vec2 content_before = window_.recall_size(area_id);
    const Vec2 room = available().size();
    Vec2 size{options.width == UNLIMITED ? room.x : options.width,
              options.height == UNLIMITED ? std::max(room.y, LOWEST_VIEWPORT) : options.height};
    if (options.shrink) {
        const bool sideways = bars_for(content_before, size, options.sideways).sideways;
        // The sideways bar is added to the content's height, or it would cover the last row and
        // bring up an upright bar.
        size.y = std::min(size.y, content_before.y + (sideways ? BAR_THICKNESS : 0));
    }

    const Rect area = allocate(size);
    Rect viewport = area;
    const auto [upright_bar, sideways_bar] =
        bars_for(content_before, area.size(), options.sideways);
    if (upright_bar) viewport.max.x -= BAR_THICKNESS;
    if (sideways_bar) viewport.max.y -= BAR_THICKNESS;

    Vec2 offset = window_.memory().scroll_offsets[area_id];
    // Clamped again, since the content or the viewport may have shrunk since the offset was
    // stored.
    const Vec2 shown = within(offset, content_before, viewport.size());
    const float scale = window_.pixels_per_point();
    // One made before this area began is for the area around it.
    const std::optional<ScrollRequest> outer_request = std::exchange(scroll_request_, {});
    Vec2 content;
    clipped(viewport, [&] {
        // The shift is rounded to whole pixels to keep the content sharp: 10.1 at scale 1.5 is
        // 15.15 pixels, drawn as 15, or 10 points.
        const Rect bounds = viewport.moved(Vec2{} - rounded(shown * scale) / scale);
        content = run_region(area_id, Flow::down, bounds, body);
    });
    window_.remember_size(area_id, content);
    window_.describe(name, area);
    // Without sideways scrolling the range is zero, which holds the x offset at 0 however wide the
    // content is.
    const Vec2 range{options.sideways ? content.x : 0, content.y};

    offset = shown;
    if (options.jump_to) offset.y = *options.jump_to;
    follow_scroll_request(viewport, offset);
    // Put back after this area has used its own request, so the outer area finds the one that was
    // meant for it.
    scroll_request_ = outer_request;
    // The wheel goes to the innermost area that can move; the outer ones end later.
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) && input().pointer &&
        area.clipped_to(visible_rect()).contains(*input().pointer)) {
        const Vec2 turned =
            within(offset - input().wheel * POINTS_PER_NOTCH, range, viewport.size());
        // The wheel is used up if the offset changed. At the end of the range it stays, and the
        // area around this one can take it. One notch up at offset 100 gives 40.
        if (std::exchange(offset, turned) != turned) input().wheel = {};
    }
    if (upright_bar) {
        const Rect track{{viewport.max.x, area.min.y}, {area.max.x, viewport.max.y}};
        offset.y = scroll_bar(area_id.with(0), track, true, offset.y, viewport.height(), range.y);
    }
    if (sideways_bar) {
        const Rect track{{area.min.x, viewport.max.y}, {viewport.max.x, area.max.y}};
        offset.x = scroll_bar(area_id.with(1), track, false, offset.x, viewport.width(), range.x);
    }

    // Neither the request nor a drag is limited to the range, so that happens here, with the size
    // just measured.
    offset = within(offset, range, viewport.size());
    window_.memory().scroll_offsets[area_id] = offset;
    if (distance(offset, shown) > OVERFLOW_TOLERANCE) window_.unsettle();
    return content;
}

void Ui::follow_scroll_request(Rect viewport, Vec2& offset) {
    if (!scroll_request_) return;
    const Rect rect = scroll_request_->rect;
    if (scroll_request_->to_top || rect.min.y < viewport.min.y) {
        offset.y += rect.min.y - viewport.min.y;
    } else if (rect.max.y > viewport.max.y) {
        // In a viewport from 0 to 100, a rectangle from 120 to 150 moves up by 50 until its end
        // shows. One from 120 to 300 moves by 120, so that its top shows rather than its end.
        offset.y += std::min(rect.max.y - viewport.max.y, rect.min.y - viewport.min.y);
    }
}

// Gives the offset after what the user did with the bar.
float Ui::scroll_bar(Id id, Rect track, bool upright, float offset, float view, float content) {
    const auto along = [&](Vec2 v) { return upright ? v.y : v.x; };
    const float length = along(track.size());
    const float spare = content - view;
    // A track and view of 200 with content of 800 give a thumb of 50. Content of 4000 would give
    // 10, which is raised to 24 to stay easy to grab.
    const float thumb = std::max(length * view / std::max(content, 1.F), SHORTEST_THUMB);
    const float travel = length - thumb;
    // Also keeps the divisions by `spare` and `travel` below from dividing by zero.
    if (spare <= 0 || travel <= 0) return offset;

    // Reads `offset` anew at each call, so the handle is drawn where the drag has just put it.
    const auto thumb_start = [&] { return std::clamp(offset / spare, 0.F, 1.F) * travel; };
    const Response response = interact(track, id, Sense::drag);
    if (response.held && input().pointer) {
        const float pointer = along(*input().pointer - track.min);
        double& grip = window_.memory().drag_origin;
        if (response.pressed) {
            const float in_thumb = pointer - thumb_start();
            // Pressing inside the thumb keeps the grabbed point under the pointer; pressing beside
            // it centres the thumb there. The grip is stored because the drag lasts over many
            // frames.
            grip = in_thumb >= 0 && in_thumb <= thumb ? in_thumb : thumb / 2;
        }
        // The reverse of `thumb_start`: pointer 85 and grip 10 on a travel of 150 with 600 to
        // spare give 300.
        offset = (pointer - static_cast<float>(grip)) / travel * spare;
    }

    const Rect handle = upright
                            ? Rect::at(track.min + Vec2{0, thumb_start()}, {track.width(), thumb})
                            : Rect::at(track.min + Vec2{thumb_start(), 0}, {thumb, track.height()});
    const bool active = response.hovered || response.held;
    painter().fill_rect(handle.shrunk(active ? THUMB_INSET - 1 : THUMB_INSET),
                        active ? ACTIVE_THUMB_COLOR : THUMB_COLOR, BAR_THICKNESS);
    return offset;
}

}  // namespace kestil::gui
