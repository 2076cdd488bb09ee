#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "base/geometry.h"

namespace kestil::gui {

// The keys that widgets act on. Letters are reported only together with Ctrl; typing arrives as
// `TypedText`.
// clang-format off
enum class Key : std::uint8_t {
    enter, escape, tab, space, backspace, del, insert,
    left, right, up, down, home, end, page_up, page_down,
    a, b, c, i, u, v, x, y, z,
};
// clang-format on

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    friend bool operator==(Modifiers, Modifiers) = default;
};

enum class Button : std::uint8_t { primary, secondary };
enum class Cursor : std::uint8_t { arrow, text, pointing_hand, grabbing, resize_horizontal };

// Positions are in pixels from the corner of the window's client area.
struct PointerMoved {
    Vec2 position;
};
struct PointerLeft {};
struct ButtonChanged {
    Button button;
    bool down;
    Modifiers modifiers{};
};
struct WheelTurned {
    Vec2 notches;  // positive towards the top and the left of the content
};
struct KeyPressed {
    Key key;
    Modifiers modifiers{};
};
struct TypedText {
    std::string text;
};
struct FileDropped {
    std::string path;
};
struct CloseRequested {};

using InputEvent = std::variant<PointerMoved, PointerLeft, ButtonChanged, WheelTurned, KeyPressed,
                                TypedText, FileDropped, CloseRequested>;

}  // namespace kestil::gui
