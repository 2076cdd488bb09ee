#include "platform/input.h"

#include "base/channel.h"
#include "platform/thread.h"
#include "platform/windows/win32.h"

namespace kestil::platform {
namespace {

// The system gives a hook procedure no argument of ours.
thread_local const KeyFilter* key_filter = nullptr;

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM data) noexcept {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    const bool from_the_user = code == HC_ACTION && event != nullptr && (down || up) &&
                               (event->flags & LLKHF_INJECTED) == 0;
    if (from_the_user && (*key_filter)(event->vkCode, down)) return 1;
    return CallNextHookEx(nullptr, code, message, data);
}

void keyboard_hook_thread(const KeyFilter& filter, const Sender<bool>& hook_ready) {
    key_filter = &filter;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const HHOOK hook =
        SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook_proc, GetModuleHandleW(nullptr), 0);
    hook_ready.send(hook != nullptr);
    // The procedure is called from inside this wait.
    for (MSG message; hook != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0;) {
    }
}

}  // namespace

std::optional<MousePoll> poll_mouse() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return std::nullopt;
    // These are the physical buttons. The lowest bit tells of a click that came and went since the
    // last sample, as a tap on a touchpad does.
    const bool left = GetAsyncKeyState(VK_LBUTTON) != 0;
    const bool right = GetAsyncKeyState(VK_RBUTTON) != 0;
    const bool swapped = (left || right) && GetSystemMetrics(SM_SWAPBUTTON) != 0;
    return MousePoll{static_cast<float>(cursor.x), static_cast<float>(cursor.y),
                     swapped ? right : left, swapped ? left : right};
}

bool key_is_down(std::uint32_t virtual_key) {
    return GetAsyncKeyState(static_cast<int>(virtual_key)) < 0;
}

bool start_keyboard_hook(KeyFilter filter) {
    Channel<bool> hook_ready = make_channel<bool>();
    start_worker([filter = std::move(filter), ready = std::move(hook_ready.sender)] {
        keyboard_hook_thread(filter, ready);
    });
    return hook_ready.receiver.receive().value_or(false);
}

}  // namespace kestil::platform
