#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "gui/mesh.h"
#include "gui/style.h"
#include "gui/text_layout.h"

struct ImDrawList;

namespace kestil::gui {

class Window;

// Which point of a text is given, as shares of its width and height.
inline constexpr Vec2 TOP_LEFT{0, 0};
inline constexpr Vec2 TOP_CENTER{0.5F, 0};
inline constexpr Vec2 MIDDLE_LEFT{0, 0.5F};
inline constexpr Vec2 CENTER{0.5F, 0.5F};
inline constexpr Vec2 MIDDLE_RIGHT{1, 0.5F};

// Draws in window points. Boxes, upright lines and text are snapped to whole pixels.
class Painter {
public:
    Painter(Window& window, ImDrawList& list, float opacity);

    void fill_rect(Rect rect, Color color, float rounding = 0) const;
    // The line lies just inside the rectangle.
    void stroke_rect(Rect rect, Stroke stroke, float rounding = 0) const;
    void box(Rect rect, const Frame& frame) const;
    void line(Vec2 from, Vec2 to, Stroke stroke) const;
    void path(std::span<const Vec2> points, Stroke stroke, bool closed = false) const;
    // The corners go clockwise.
    void fill_convex(std::span<const Vec2> corners, Color color) const;
    void fill_circle(Vec2 center, float radius, Color color) const;
    void stroke_circle(Vec2 center, float radius, Stroke stroke) const;
    void image(const Texture& texture, Rect rect, float rounding = 0,
               Rect uv = {{0, 0}, {1, 1}}) const;

    Rect text(Vec2 at, const TextLayout& layout, Vec2 anchor = TOP_LEFT) const;
    Rect text(Vec2 at, std::string_view text, const TextStyle& style, Vec2 anchor = TOP_LEFT) const;

    Rect clip() const;

    // The length in points that is drawn as a whole number of pixels, at least one.
    float snapped(float length) const { return line_pixels(length) / scale_; }
    // How many pixels a picture drawn `length` points wide takes, so that one can be made for it.
    int pixels(float length) const { return static_cast<int>(std::lround(length * scale_)); }

private:
    void text_row(Vec2 corner, const TextLayout& layout, const TextLayout::Row& row) const;
    void glyphs(std::span<const TextLayout::Char> chars, const TextStyle& style, Vec2 pen) const;
    Rect to_pixels(Rect rect) const;
    float line_pixels(float width) const;
    void trace(std::span<const Vec2> points) const;
    std::uint32_t packed(Color color) const;

    Window& window_;
    ImDrawList& list_;
    float scale_;
    float opacity_;
};

}  // namespace kestil::gui
