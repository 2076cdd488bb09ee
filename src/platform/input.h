// The mouse and keyboard as they are now, whichever program is in front. For the UI thread.
#pragma once

#include <cstdint>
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

}  // namespace kestil::platform

namespace kestil {
using platform::MousePoll;
}
