#include "platform/input.h"

#include "base/channel.h"
#include "platform/thread.h"
#include "platform/windows/win32.h"

namespace kestil::platform {
namespace {

// The system gives a hook procedure no argument of ours.
thread_local const KeyFilter* key_filter = nullptr;
thread_local const MouseNote* mouse_note = nullptr;

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM data) noexcept {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    const bool from_the_user = code == HC_ACTION && event != nullptr && (down || up) &&
                               (event->flags & LLKHF_INJECTED) == 0;
    if (from_the_user && (*key_filter)(event->vkCode, down)) return 1;
    return CallNextHookEx(nullptr, code, message, data);
}

bool is_press_or_turn(WPARAM message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: return true;
        default: return false;
    }
}

// Every move of the mouse passes through here too, so it answers at once. Injected presses count
// too: touchpad, pen and accessibility drivers send a user's clicks and scrolling that way.
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM message, LPARAM data) noexcept {
    if (code == HC_ACTION && is_press_or_turn(message)) (*mouse_note)();
    return CallNextHookEx(nullptr, code, message, data);
}

void keyboard_hook_thread(const KeyFilter& filter, const MouseNote& on_mouse,
                          const Sender<bool>& hook_ready) {
    key_filter = &filter;
    mouse_note = &on_mouse;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const HMODULE module = GetModuleHandleW(nullptr);
    const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook_proc, module, 0);
    // The keys work without it; a chord with a click is then taken for a tap.
    if (hook != nullptr && on_mouse) SetWindowsHookExW(WH_MOUSE_LL, mouse_hook_proc, module, 0);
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

bool start_keyboard_hook(KeyFilter filter, MouseNote on_mouse) {
    Channel<bool> hook_ready = make_channel<bool>();
    start_worker(
        [filter = std::move(filter), on_mouse = std::move(on_mouse),
         ready = std::move(hook_ready.sender)] { keyboard_hook_thread(filter, on_mouse, ready); });
    return hook_ready.receiver.receive().value_or(false);
}

}  // namespace kestil::platform
