// The mouse and keyboard as they are now, whichever program is in front. For the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace kestil::platform {

struct MousePoll {
    // Screen pixels.
    float x = 0;
    float y = 0;
    // With the buttons swapped in the system's settings, the primary one is the right one.
    bool primary_down = false;
    bool secondary_down = false;

    friend bool operator==(const MousePoll&, const MousePoll&) = default;
};

// None while the cursor cannot be read, as on the lock screen.
std::optional<MousePoll> poll_mouse();

// Takes a Windows virtual-key code on every system.
bool key_is_down(std::uint32_t virtual_key);

// Sees each key that the user presses or releases in any program; true hides it from that program.
// It runs on the hook's own thread and holds up all typing while it does.
using KeyFilter = std::function<bool(std::uint32_t virtual_key, bool down)>;

// Told of each press of a mouse button and each turn of the wheel in any program, on the hook's
// thread. It holds up the mouse while it runs; moves never reach it.
using MouseNote = std::function<void()>;

// Once for the life of the process. False when the system has no such hook or refuses it. The mouse
// is watched where the system allows it, and is not needed for the keys.
bool start_keyboard_hook(KeyFilter filter, MouseNote on_mouse);

}  // namespace kestil::platform

namespace kestil {
using platform::MousePoll;
}
