// The light look that every window shares.
#pragma once

#include <cstdint>
#include <limits>

#include "base/geometry.h"

namespace kestil::gui {

// As a width or height: all there is, or no limit.
inline constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

// Straight (not premultiplied) alpha. The default paints nothing.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

inline constexpr Color BLACK = rgb(0, 0, 0);
inline constexpr Color WHITE = rgb(255, 255, 255);
inline constexpr Color ACCENT = rgb(0, 120, 215);
inline constexpr Color SELECTION_FILL = rgb(120, 190, 245);
inline constexpr Color WINDOW_FILL = rgb(248, 248, 248);
inline constexpr Color TEXT_COLOR = rgb(45, 45, 45);
inline constexpr Color HINT_COLOR = rgb(135, 135, 135);
inline constexpr Color LINK_COLOR = rgb(0, 102, 204);
inline constexpr Color ERROR_COLOR = rgb(170, 0, 0);
// What `set_green_colour_key` makes see-through.
inline constexpr Color COLOUR_KEY = rgb(0, 255, 0);
inline constexpr float TEXT_SIZE = 13;
inline constexpr float WIDGET_ROUNDING = 5;

struct Stroke {
    Color color{};
    float width = 1;
};

// `bold` is the system's bold font when one was registered, and the proportional font otherwise.
// `bold_regular` is the regular face of that bold's family, for text that bold words stand in, and
// also the proportional font without one. `strong` is the built-in heavier weight.
enum class Family : std::uint8_t { proportional, strong, bold, monospace, bold_regular };

struct TextStyle {
    float size = TEXT_SIZE;
    Color color = TEXT_COLOR;
    Family family = Family::proportional;
    bool italic = false;
    bool underline = false;
    Color background{};
};

constexpr TextStyle strong(float size = TEXT_SIZE, Color color = BLACK) {
    return {.size = size, .color = color, .family = Family::strong};
}

struct Margin {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static constexpr Margin all(float size) { return {size, size, size, size}; }
};

// A box around some content. The outline lies just inside the box's edge, outside the margin.
struct Frame {
    Margin margin{};
    float rounding = 0;
    Color fill{};
    Color outline{};
};

inline constexpr Frame GROUP_FRAME{
    .margin = Margin::all(6), .rounding = WIDGET_ROUNDING, .outline = rgb(190, 190, 190)};

// What a container may change for its own content; it is put back when the container ends.
struct Style {
    Vec2 spacing{8, 4};
    Vec2 button_padding{7, 3};
    float min_widget_height = 20;
    Color widget_fill = rgb(232, 232, 232);
    Color widget_outline = rgb(185, 185, 185);
    Color field_fill = WHITE;
    bool enabled = true;
    // Selectable labels reach to the container's right edge, as the rows of a list or a menu do.
    bool full_width_rows = false;
};

}  // namespace kestil::gui
