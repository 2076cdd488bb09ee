#include "platform/window.h"

#include "platform/windows/win32.h"

#include <dwmapi.h>

namespace kestil::platform {

bool request_rounded_corners(WindowHandle window) {
    // DWMWA_WINDOW_CORNER_PREFERENCE and DWMWCP_ROUND, which our headers predate.
    constexpr DWORD CORNER_PREFERENCE = 33;
    constexpr DWORD ROUND = 2;
    return SUCCEEDED(
        DwmSetWindowAttribute(static_cast<HWND>(window), CORNER_PREFERENCE, &ROUND, sizeof ROUND));
}

void set_green_colour_key(WindowHandle window, bool see_through) {
    const auto hwnd = static_cast<HWND>(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      see_through ? style | WS_EX_LAYERED : style & ~WS_EX_LAYERED);
    if (see_through) SetLayeredWindowAttributes(hwnd, RGB(0, 255, 0), 255, LWA_COLORKEY);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void take_foreground(WindowHandle window) {
    const auto hwnd = static_cast<HWND>(window);
    const auto try_to_take = [hwnd] {
        return SetForegroundWindow(hwnd) && GetForegroundWindow() == hwnd;
    };
    if (try_to_take()) return;

    // Windows gives the foreground to the program that made the last input. An empty mouse event
    // counts, and unlike a key it means nothing to the program in front or to our own hook.
    INPUT nothing{};
    nothing.type = INPUT_MOUSE;
    SendInput(1, &nothing, sizeof nothing);
    if (try_to_take()) return;

    // So it does to a thread that shares the input queue of the one in front. Sharing with a hung
    // thread would hang ours.
    const HWND front = GetForegroundWindow();
    if (!front || IsHungAppWindow(front)) return;
    const DWORD front_thread = GetWindowThreadProcessId(front, nullptr);
    if (!AttachThreadInput(GetCurrentThreadId(), front_thread, TRUE)) return;
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
    AttachThreadInput(GetCurrentThreadId(), front_thread, FALSE);
}

std::vector<std::string> fallback_font_files() {
    constexpr std::string_view NAMES[] = {
        "segoeui.ttf",   // Arabic, Hebrew, Armenian, Georgian
        "seguisym.ttf",  // Symbols
        "seguiemj.ttf",  // Emoji
        "msyh.ttc",      // Chinese
        "YuGothR.ttc",   // Japanese
        "malgun.ttf",    // Korean
        "Nirmala.ttf",   // Indic scripts
        "Nirmala.ttc",   // The same, as Windows 11 names it
        "LeelawUI.ttf",  // Thai, Lao, Khmer
        "ebrima.ttf",    // African scripts
        "arial.ttf",
    };
    const Path folder = Path(to_utf8(fetch_text(GetWindowsDirectoryW))) / "Fonts";
    std::vector<std::string> files;
    for (const std::string_view name : NAMES) files.push_back((folder / name).text());
    return files;
}

}  // namespace kestil::platform
