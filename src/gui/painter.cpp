/*
 * Turns shapes and text given in window points into ImGui draw list calls in pixels. Coordinates
 * are multiplied by the scale read from the window at construction, and the painter's opacity goes
 * into the alpha of the colours. Rectangles, pictures and text are first tested against the clip
 * rectangle and dropped when they miss it. Text is laid out by the window, then cut into rows,
 * then into runs of one style, and at last into one textured quad per glyph.
 */
#include "gui/painter.h"

#include "gui/context.h"
#include "gui/fonts.h"
#include "gui/imgui_types.h"
#include "gui/window.h"

namespace kestil::gui {
namespace {

constexpr float UNDERLINE_DROP = 0.11F;  // below the baseline, as a share of the text size
constexpr float TEXT_BACKGROUND_ROUNDING = 2;

}  // namespace

Painter::Painter(Window& window, ImDrawList& list, float opacity)
    : window_(window), list_(list), scale_(window.pixels_per_point()), opacity_(opacity) {}

std::uint32_t Painter::packed(Color color) const {
    // The alpha is cut, not rounded: 255 at opacity 0.5 gives 127. The macro does not clamp, so
    // the opacity has to lie between 0 and 1.
    return IM_COL32(color.r, color.g, color.b, static_cast<int>(color.a * opacity_));
}

Rect Painter::to_pixels(Rect rect) const {
    return whole_pixels(rect, scale_);
}

float Painter::line_pixels(float width) const {
    // Adding 0.25 rounds up from three quarters of a pixel on: a width of 1 stays one pixel at
    // scale 1.5 and becomes two at 1.75. The lower bound keeps hairlines from vanishing.
    return std::max(1.F, std::floor(width * scale_ + 0.25F));
}

Rect Painter::clip() const {
    // The list keeps its clip rectangle in pixels, while callers compare it with rectangles in
    // points.
    const ImVec2 min = list_.GetClipRectMin();
    const ImVec2 max = list_.GetClipRectMax();
    return {Vec2{min.x, min.y} / scale_, Vec2{max.x, max.y} / scale_};
}

void Painter::fill_rect(Rect rect, Color color, float rounding) const {
    if (!rect.overlaps(clip())) return;
    const Rect pixels = to_pixels(rect);
    list_.AddRectFilled(im(pixels.min), im(pixels.max), packed(color), rounding * scale_);
}

void Painter::stroke_rect(Rect rect, Stroke stroke, float rounding) const {
    if (stroke.color.a == 0 || !rect.overlaps(clip())) return;
    const float width = line_pixels(stroke.width);
    // A stroke is centred on its path, so the path runs half a width inside the snapped edge. The
    // corner radius shrinks by the same amount to stay concentric.
    const Rect middle = to_pixels(rect).shrunk(width / 2);
    list_.PathRect(im(middle.min), im(middle.max), std::max(0.F, rounding * scale_ - width / 2));
    list_.PathStroke(packed(stroke.color), ImDrawFlags_Closed, width);
}

void Painter::box(Rect rect, const Frame& frame) const {
    fill_rect(rect, frame.fill, frame.rounding);
    stroke_rect(rect, {frame.outline}, frame.rounding);
}

void Painter::line(Vec2 from, Vec2 to, Stroke stroke) const {
    // Slanted lines cannot be snapped and go through `path`; the others become filled rectangles
    // with sharp edges.
    if (from.x != to.x && from.y != to.y) {
        path(std::array{from, to}, stroke);
        return;
    }
    const float width = line_pixels(stroke.width);
    const Vec2 across = from.y == to.y ? Vec2{0, width} : Vec2{width, 0};
    const Vec2 low{std::min(from.x, to.x), std::min(from.y, to.y)};
    const Vec2 high{std::max(from.x, to.x), std::max(from.y, to.y)};
    // The width is added after rounding, so the thickness stays a whole number of pixels. A level
    // line at y 10, two pixels wide at scale 1, covers 9 to 11.
    list_.AddRectFilled(im(rounded(low * scale_ - across / 2)),
                        im(rounded(high * scale_ - across / 2) + across), packed(stroke.color));
}

void Painter::trace(std::span<const Vec2> points) const {
    // This only gathers points in the list's path. The stroke or fill that follows empties it
    // again, so nothing may come between the two.
    for (const Vec2 point : points) list_.PathLineTo(im(point * scale_));
}

void Painter::path(std::span<const Vec2> points, Stroke stroke, bool closed) const {
    trace(points);
    list_.PathStroke(packed(stroke.color), closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                     stroke.width * scale_);
}

void Painter::fill_convex(std::span<const Vec2> corners, Color color) const {
    trace(corners);
    list_.PathFillConvex(packed(color));
}

void Painter::fill_circle(Vec2 center, float radius, Color color) const {
    list_.AddCircleFilled(im(center * scale_), radius * scale_, packed(color));
}

void Painter::stroke_circle(Vec2 center, float radius, Stroke stroke) const {
    list_.AddCircle(im(center * scale_), radius * scale_, packed(stroke.color), 0,
                    stroke.width * scale_);
}

void Painter::image(const Texture& texture, Rect rect, float rounding, Rect uv) const {
    if (!texture || texture->pixels.empty() || !rect.overlaps(clip())) return;
    // The size is rounded by itself, so that a picture made for it is drawn pixel for pixel.
    const Rect pixels = Rect::at(rounded(rect.min * scale_), rounded(rect.size() * scale_));
    // White leaves the picture's own colours alone, so just the opacity acts on it.
    list_.AddImageRounded(window_.use_texture(texture), im(pixels.min), im(pixels.max), im(uv.min),
                          im(uv.max), packed(WHITE), rounding * scale_);
}

Rect Painter::text(Vec2 at, std::string_view text, const TextStyle& style, Vec2 anchor) const {
    // `this->` is needed because the parameter `text` hides the method.
    return this->text(at, window_.lay_out(text, style), anchor);
}

Rect Painter::text(Vec2 at, const TextLayout& layout, Vec2 anchor) const {
    // A layout of 100 by 20 placed at (200, 50) with CENTER starts at (150, 40).
    const Vec2 exact = at - Vec2{layout.size.x * anchor.x, layout.size.y * anchor.y};
    const Rect area = Rect::at(rounded(exact * scale_) / scale_, layout.size);
    const Rect visible = clip();
    // The area is returned even when nothing is drawn, so callers can go on placing things by it.
    if (!area.overlaps(visible)) return area;

    window_.describe(layout.text, area.clipped_to(visible));
    for (const auto& row :
         layout.rows_between(visible.min.y - area.min.y, visible.max.y - area.min.y)) {
        text_row(area.min, layout, row);
    }
    return area;
}

void Painter::text_row(Vec2 corner, const TextLayout& layout, const TextLayout::Row& row) const {
    const float top = corner.y + row.top;
    const float baseline = top + row.baseline;
    // Each turn handles a run of chars from one section: sections 0, 0, 1 give the runs [0, 2) and
    // [2, 3). The inner loop takes at least the char at `begin`, so the outer one moves on.
    for (std::size_t begin = row.begin, end = begin; begin < row.end; begin = end) {
        const std::uint32_t section = layout.chars[begin].section;
        while (end < row.end && layout.chars[end].section == section) ++end;

        const TextStyle& style = layout.styles[section];
        const float left = corner.x + layout.x_in_row(row, begin);
        const float right = corner.x + layout.x_in_row(row, end);
        if (style.background.a != 0) {
            fill_rect({{left, top}, {right, top + row.height}}, style.background,
                      TEXT_BACKGROUND_ROUNDING);
        }
        // The pen is the row's start for every run, not the run's own left edge, because `glyphs`
        // adds each char's x to it.
        glyphs(std::span(layout.chars).subspan(begin, end - begin), style,
               {corner.x + row.left, baseline});
        if (style.underline && right > left) {
            const float y = baseline + style.size * UNDERLINE_DROP;
            line({left, y}, {right, y}, {style.color});
        }
    }
}

void Painter::glyphs(std::span<const TextLayout::Char> chars, const TextStyle& style,
                     Vec2 pen) const {
    Fonts& fonts = window_.context().fonts();
    const Rect visible = clip();
    const std::uint32_t color = packed(style.color);
    const float y = std::round(pen.y * scale_);
    for (const TextLayout::Char& placed : chars) {
        const float left = pen.x + placed.x;
        // Stopping here relies on the chars going from left to right. The text size is a margin
        // for glyphs that reach beyond their advance.
        if (left > visible.max.x + style.size) break;
        const Glyph& glyph = fonts.glyph(style.family, placed.code);
        if (glyph.blank || left + placed.advance + style.size < visible.min.x) continue;

        // Half a phase is added so that cutting picks the nearest one. With four phases, 10.2
        // becomes 10.325 and gives pixel 10, phase 1; 10.9 becomes 11.025 and gives pixel 11,
        // phase 0.
        const float x = left * scale_ + 0.5F / Fonts::PHASES;
        const Vec2 origin{std::floor(x), y};
        const int phase = static_cast<int>((x - origin.x) * Fonts::PHASES);
        const Sprite* sprite = fonts.sprite(glyph, style.size * scale_, phase, style.italic);
        if (sprite == nullptr) continue;
        // Six indices and four vertices are what `PrimRectUV` writes for one quad. It uses the
        // texture set in the list at that moment, which the sprite's uv must refer to.
        list_.PrimReserve(6, 4);
        list_.PrimRectUV(im(origin + sprite->area.min), im(origin + sprite->area.max),
                         im(sprite->uv.min), im(sprite->uv.max), color);
    }
}

}  // namespace kestil::gui
