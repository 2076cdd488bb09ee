#include "platform/input.h"

#include "platform/windows/win32.h"

namespace kestil::platform {

std::optional<MousePoll> poll_mouse() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return std::nullopt;
    // The key states are those of the physical buttons.
    const bool left = key_is_down(VK_LBUTTON);
    const bool right = key_is_down(VK_RBUTTON);
    const bool swapped = (left || right) && GetSystemMetrics(SM_SWAPBUTTON) != 0;
    return MousePoll{static_cast<float>(cursor.x), static_cast<float>(cursor.y),
                     swapped ? right : left, swapped ? left : right};
}

bool key_is_down(std::uint32_t virtual_key) {
    return GetAsyncKeyState(static_cast<int>(virtual_key)) < 0;
}

}  // namespace kestil::platform
