#include "platform/window.h"

#include <algorithm>

#include "platform/thread.h"
#include "platform/windows/win32.h"

#include <dwmapi.h>

namespace kestil::platform {
namespace {

LRESULT CALLBACK listen_for_log_off(HWND window, UINT message, WPARAM ending,
                                    LPARAM reason) noexcept {
    if (message != WM_ENDSESSION || !ending) return DefWindowProcW(window, message, ending, reason);
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    (*reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA)))();
    // The notice can arrive in the middle of a frame, which must not go on after that.
    exit_process(0);
}

}  // namespace

bool request_rounded_corners(WindowHandle window) {
    // DWMWA_WINDOW_CORNER_PREFERENCE and DWMWCP_ROUND, which our headers predate.
    constexpr DWORD CORNER_PREFERENCE = 33;
    constexpr DWORD ROUND = 2;
    return SUCCEEDED(
        DwmSetWindowAttribute(static_cast<HWND>(window), CORNER_PREFERENCE, &ROUND, sizeof ROUND));
}

void start_loading_gl_driver() {
    start_worker([] {
        // Describing a pixel format of the screen loads the driver, with no window or context that
        // could race the ones SDL makes at the same time.
        HDC screen = GetDC(nullptr);
        PIXELFORMATDESCRIPTOR format{};
        DescribePixelFormat(screen, 1, sizeof format, &format);
        ReleaseDC(nullptr, screen);
    });
}

void keep_off_taskbar(WindowHandle window) {
    const auto hwnd = static_cast<HWND>(window);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void set_green_colour_key(WindowHandle window, bool see_through) {
    const auto hwnd = static_cast<HWND>(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      see_through ? style | WS_EX_LAYERED : style & ~WS_EX_LAYERED);
    if (see_through) SetLayeredWindowAttributes(hwnd, RGB(0, 255, 0), 255, LWA_COLORKEY);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void show_only_part(WindowHandle window, std::optional<Rect> pixels) {
    HRGN region = nullptr;
    if (pixels) {
        region = CreateRectRgn(static_cast<int>(pixels->min.x), static_cast<int>(pixels->min.y),
                               static_cast<int>(pixels->max.x), static_cast<int>(pixels->max.y));
    }
    // A region that the system takes is its own from then on.
    if (!SetWindowRgn(static_cast<HWND>(window), region, TRUE) && region) DeleteObject(region);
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

// The notice goes to every top-level window, also to one that is never shown.
LogOffWatch::LogOffWatch(std::function<void()> last_words) : last_words_(std::move(last_words)) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = listen_for_log_off;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"KestilLogOffWatch";
    RegisterClassW(&kind);
    const HWND listener = CreateWindowExW(WS_EX_TOOLWINDOW, kind.lpszClassName, L"", WS_POPUP, 0, 0,
                                          0, 0, nullptr, nullptr, kind.hInstance, nullptr);
    SetWindowLongPtrW(listener, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&last_words_));
    listener_ = listener;
}

LogOffWatch::~LogOffWatch() {
    DestroyWindow(static_cast<HWND>(listener_));
}

std::vector<WindowHandle> front_to_back(const std::vector<WindowHandle>& windows) {
    struct Search {
        const std::vector<WindowHandle>& windows;
        std::vector<WindowHandle> found;
    } search{windows, {}};
    // The system lists the top-level windows front first.
    EnumWindows(
        [](HWND window, LPARAM context) noexcept -> BOOL {
            auto& [ours, found] =
                *reinterpret_cast<Search*>(context);  // NOLINT(performance-no-int-to-ptr)
            if (std::find(ours.begin(), ours.end(), window) != ours.end() &&
                IsWindowVisible(window))
                found.push_back(window);
            return found.size() < ours.size();
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

WindowHandle foreground_window() {
    return GetForegroundWindow();
}

void hand_on_foreground(WindowHandle window, WindowHandle heir) {
    if (heir != nullptr && GetForegroundWindow() == window)
        SetForegroundWindow(static_cast<HWND>(heir));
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
