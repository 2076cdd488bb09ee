#include "platform/input.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kestil::platform {
namespace {

// A connection of our own, open for the life of the process. Null without a display.
Display* display() {
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

struct Keys {
    KeySym first = NoSymbol;
    KeySym second = NoSymbol;
};

Keys keys_of(std::uint32_t virtual_key) {
    // Blank, digits and letters have their character's code on both systems.
    if (virtual_key == ' ' || (virtual_key >= '0' && virtual_key <= '9') ||
        (virtual_key >= 'A' && virtual_key <= 'Z'))
        return {virtual_key};
    if (virtual_key >= 0x25 && virtual_key <= 0x28) return {XK_Left + virtual_key - 0x25};
    if (virtual_key >= 0x70 && virtual_key <= 0x87) return {XK_F1 + virtual_key - 0x70};
    switch (virtual_key) {
        case 0x08: return {XK_BackSpace};
        case 0x09: return {XK_Tab};
        case 0x0D: return {XK_Return, XK_KP_Enter};
        case 0x10: return {XK_Shift_L, XK_Shift_R};
        case 0x11: return {XK_Control_L, XK_Control_R};
        case 0x12: return {XK_Alt_L, XK_Alt_R};
        case 0x1B: return {XK_Escape};
        case 0x5B: return {XK_Super_L};
        case 0x5C: return {XK_Super_R};
        case 0x6D: return {XK_KP_Subtract};
        case 0xBB: return {XK_equal};
        case 0xA0: return {XK_Shift_L};
        case 0xA1: return {XK_Shift_R};
        case 0xA2: return {XK_Control_L};
        case 0xA3: return {XK_Control_R};
        case 0xA4: return {XK_Alt_L};
        case 0xA5: return {XK_Alt_R};
        default: return {};
    }
}

}  // namespace

std::optional<MousePoll> poll_mouse() {
    if (!display()) return std::nullopt;
    Window unused_window = 0;
    int unused = 0;
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    if (!XQueryPointer(display(), XDefaultRootWindow(display()), &unused_window, &unused_window, &x,
                       &y, &unused, &unused, &buttons)) {
        return std::nullopt;
    }
    return MousePoll{static_cast<float>(x), static_cast<float>(y), (buttons & Button1Mask) != 0,
                     (buttons & Button3Mask) != 0};
}

bool key_is_down(std::uint32_t virtual_key) {
    const Keys keys = keys_of(virtual_key);
    if (keys.first == NoSymbol || !display()) return false;
    char held[32];
    XQueryKeymap(display(), held);
    const auto is_held = [&](KeySym key) {
        const KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display(), key);
        return code != 0 && (held[code / 8] >> (code % 8) & 1) != 0;
    };
    return is_held(keys.first) || is_held(keys.second);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool start_keyboard_hook(KeyFilter /*filter*/, MouseNote /*on_mouse*/) {
    return false;
}

}  // namespace kestil::platform
