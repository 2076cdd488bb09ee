/*
 * Opens windows through SDL, hands each event to the window it names, and keeps what the windows
 * share: the GL renderer, the software pixel buffer, the cursors, the icon and the wake-up for
 * workers. Windows enter and leave `windows_` by themselves, and a closing one leaves its SDL
 * window in `closed_` to be destroyed later. A wake-up travels as a queued user event, which
 * `dispatch` takes as a call for a frame and as the moment to allow the next one.
 */
#include "gui/sdl/sdl_display.h"

#include <algorithm>
#include <mutex>

#include "base/picture.h"
#include "base/text.h"
#include "gui/sdl/gl_renderer.h"
#include "gui/sdl/sdl_window.h"
#include "platform/window.h"

namespace kestil::gui {
namespace {

// Both sides of a window for which no inner size is given.
constexpr float FIRST_WINDOW_SIZE = 200;

// A cursor added to the enum needs a case here and one more slot in `cursors_`, which is indexed
// by its value.
SDL_SystemCursor system_cursor(Cursor cursor) {
    switch (cursor) {
        case Cursor::text: return SDL_SYSTEM_CURSOR_TEXT;
        case Cursor::pointing_hand: return SDL_SYSTEM_CURSOR_POINTER;
        case Cursor::grabbing: return SDL_SYSTEM_CURSOR_MOVE;
        case Cursor::resize_horizontal: return SDL_SYSTEM_CURSOR_EW_RESIZE;
        case Cursor::arrow: break;
    }
    return SDL_SYSTEM_CURSOR_DEFAULT;
}

void set_icon(SDL_Window* window, RgbaPicture& icon) {
    // The surface only borrows the pixels, four bytes each, so an icon 32 wide has rows of 128
    // bytes. Destroying the surface leaves them in place for the next window.
    SDL_Surface* surface = SDL_CreateSurfaceFrom(icon.width, icon.height, SDL_PIXELFORMAT_RGBA32,
                                                 icon.pixels.data(), icon.width * 4);
    SDL_SetWindowIcon(window, surface);
    SDL_DestroySurface(surface);
}

// Belongs to the dialog's thread until the dialog closes.
struct FileRequest {
    // SDL reads this through a pointer while the dialog is open. It holds only pointers itself, so
    // the texts of the name and the extensions must last as long.
    SDL_DialogFileFilter filter;
    Sender<Result<std::string>> answer;
};

// Takes back the request that `choose_file` let go of, and frees it on every path. A null list is
// a failure. An empty one means that the user chose nothing: no answer is sent, and the sender
// goes with the request.
void SDLCALL finish_file_request(void* owned, const char* const* files, int /*filter*/) noexcept {
    const std::unique_ptr<FileRequest> request(static_cast<FileRequest*>(owned));
    if (files == nullptr) {
        request->answer.send(Error{SDL_GetError()});
    } else if (files[0] != nullptr && files[0][0] != '\0') {
        request->answer.send(utf8_lossy(files[0]));
    }
}

}  // namespace

// Shared with the workers, which may outlive the display.
struct SdlDisplay::WakeSignal {
    std::mutex mutex;
    bool armed = true;  // false while a wake-up is queued, and for good once the display is gone

    // If three workers call before the event is handled, the first clears `armed` and queues it,
    // and the other two return. The lock is held while the event is added, so once `arm(false)`
    // has returned no worker is still inside SDL, which may then shut down.
    void send() {
        const std::lock_guard lock(mutex);
        if (!std::exchange(armed, false)) return;
        SDL_Event event{.type = SDL_EVENT_USER};
        SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0);
    }

    void arm(bool on) {
        const std::lock_guard lock(mutex);
        armed = on;
    }
};

SdlDisplay::SdlDisplay(std::string_view icon_png)
    : icon_png_(icon_png), wake_signal_(std::make_shared<WakeSignal>()) {}

// The windows' objects must be gone by now, since their destructors use the display. The signal is
// disarmed first, and the GL context goes before the SDL windows it may still be current on.
SdlDisplay::~SdlDisplay() {
    wake_signal_->arm(false);
    gl_.reset();
    destroy_closed_windows();
    for (SDL_Cursor* cursor : cursors_) SDL_DestroyCursor(cursor);
}

SDL_Window* SdlDisplay::create_window(const WindowTraits& traits, const FirstPlace& place,
                                      bool with_gl) {
    // Stays hidden until `SdlWindow::present` has a first frame for it.
    SDL_WindowFlags flags = SDL_WINDOW_HIDDEN;
    if (with_gl) flags |= SDL_WINDOW_OPENGL;
    if (!traits.decorated) flags |= SDL_WINDOW_BORDERLESS;
    // A window without a frame is not resizable by the system. `SdlWindow::set_traits` keeps to
    // the same rule.
    if (traits.resizable && traits.decorated) flags |= SDL_WINDOW_RESIZABLE;
    if (traits.always_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // On Windows SDL gives each utility window a hidden owner window of its own, which adds half to
    // the cost of opening it, while the style of a window not yet shown keeps it off the taskbar.
    const bool on_windows = std::string_view(SDL_GetCurrentVideoDriver()) == "windows";
    if (!traits.taskbar_button && !on_windows) flags |= SDL_WINDOW_UTILITY;
    const Vec2 size = place.inner_size.value_or(Vec2{FIRST_WINDOW_SIZE, FIRST_WINDOW_SIZE});
    const SDL_PropertiesID properties = SDL_CreateProperties();
    SDL_SetStringProperty(properties, SDL_PROP_WINDOW_CREATE_TITLE_STRING, traits.title.c_str());
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER,
                          static_cast<int>(size.x));
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER,
                          static_cast<int>(size.y));
    // Without a corner the properties are left unset and SDL chooses the place. SDL also places a
    // window by its inner area, so no border is added here.
    if (place.inner_corner) {
        SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_X_NUMBER,
                              static_cast<int>(place.inner_corner->x));
        SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_Y_NUMBER,
                              static_cast<int>(place.inner_corner->y));
    }
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_FLAGS_NUMBER, flags);
    SDL_Window* window = SDL_CreateWindowWithProperties(properties);
    SDL_DestroyProperties(properties);
    if (window != nullptr && !traits.taskbar_button && on_windows) {
        platform::keep_off_taskbar(native_handle(window));
    }
    // On Windows every window has the icon of the program's file, and one set here is never freed.
    const bool wants_icon = traits.taskbar_button && !icon_png_.empty() && !on_windows;
    if (window == nullptr || !wants_icon) return window;
    // Decoded once and kept for later windows. After a failure the window opens without an icon,
    // and the next one tries again.
    if (!icon_) {
        Result<RgbaPicture> decoded = decode_picture(icon_png_);
        if (!decoded) return window;
        icon_ = std::move(*decoded);
    }
    set_icon(window, *icon_);
    return window;
}

std::unique_ptr<NativeWindow> SdlDisplay::open_window(const WindowTraits& traits,
                                                      const FirstPlace& place) {
    if (!traits.software_drawn && !gl_unusable_) {
        SDL_Window* window = create_window(traits, place, true);
        // The renderer is made on the first window that asks for OpenGL and then serves the later
        // ones too.
        if (!gl_ && window != nullptr) gl_ = GlRenderer::create(window);
        if (gl_ && window != nullptr) {
            return std::make_unique<SdlWindow>(*this, window, traits, gl_.get());
        }
        // With no renderer, OpenGL is given up for good. If there is one and just this window
        // failed to open, only this window is drawn in software and the next tries OpenGL again.
        gl_unusable_ = !gl_;
        if (window != nullptr) SDL_DestroyWindow(window);
    }
    SDL_Window* window = create_window(traits, place, false);
    if (window == nullptr) return nullptr;
    return std::make_unique<SdlWindow>(*this, window, traits, nullptr);
}

void SdlDisplay::destroy_closed_windows() {
    for (SDL_Window* window : std::exchange(closed_, {})) SDL_DestroyWindow(window);
}

std::string SdlDisplay::clipboard_text() {
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void SdlDisplay::set_clipboard_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void SdlDisplay::set_cursor(Cursor cursor) {
    // Created on first use and kept until the display ends. If that fails the slot stays null: SDL
    // then keeps the cursor it has, and the next call tries again.
    SDL_Cursor*& shape = cursors_[static_cast<std::size_t>(cursor)];
    if (shape == nullptr) shape = SDL_CreateSystemCursor(system_cursor(cursor));
    SDL_SetCursor(shape);
}

Waker SdlDisplay::waker() {
    // Holds the signal and not `this`. Called after the display is gone, it finds `armed` false
    // and does nothing.
    return [signal = wake_signal_] { signal->send(); };
}

// The platform sorts bare handles. Each is then looked up in `handles`, whose indices match those
// of `windows`, so a handle that comes back must be one that was sent.
std::vector<NativeWindow*> SdlDisplay::front_to_back(const std::vector<NativeWindow*>& windows) {
    std::vector<platform::WindowHandle> handles(windows.size());
    std::transform(windows.begin(), windows.end(), handles.begin(),
                   [](NativeWindow* window) { return static_cast<SdlWindow*>(window)->handle(); });
    std::vector<NativeWindow*> order;
    for (platform::WindowHandle handle : platform::front_to_back(handles)) {
        order.push_back(
            windows[std::find(handles.begin(), handles.end(), handle) - handles.begin()]);
    }
    return order;
}

Receiver<Result<std::string>> SdlDisplay::choose_file(FileFilter filter) {
    auto [sender, receiver] = make_channel<Result<std::string>>();
    // SDL holds the bare pointer until it calls `finish_file_request`, which owns it from then on.
    auto* request = new FileRequest{{filter.name, filter.extensions}, std::move(sender)};
    // Without an owner the dialog would open behind a main window that is always on top.
    SDL_ShowOpenFileDialog(finish_file_request, request, windows_.front()->sdl_window(),
                           &request->filter, 1, nullptr, false);
    // A structured binding is not moved by a plain return, so the move must be spelt out.
    return std::move(receiver);
}

bool SdlDisplay::dispatch(const SDL_Event& event) {
    if (event.type == SDL_EVENT_USER) {
        // Armed before the frame runs, so that a worker who finishes during the frame queues a new
        // event instead of being missed.
        wake_signal_->arm(true);
        return true;
    }
    if (event.type == SDL_EVENT_QUIT) {
        // The main window is the first one opened, and so stands first in the list.
        windows_.front()->events.emplace_back(CloseRequested{});
        return true;
    }
    if (event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_KEY_UP) {
        modifiers_ = event.key.mod;
    } else if (event.type == SDL_EVENT_WINDOW_FOCUS_GAINED) {
        // Keys pressed or let go while another program had the focus sent no events here, so the
        // state is asked for afresh.
        modifiers_ = SDL_GetModState();
    }

    // Such an event names no window, yet may change the scale or monitor of any, so all of them
    // get it.
    const bool monitors_changed =
        event.type >= SDL_EVENT_DISPLAY_FIRST && event.type <= SDL_EVENT_DISPLAY_LAST;
    const SDL_Window* target = SDL_GetWindowFromEvent(&event);
    for (SdlWindow* window : windows_) {
        if (monitors_changed || window->sdl_window() == target) window->take(event);
    }
    // An event that names a window calls for a frame even if `take` has no case for it.
    return target != nullptr;
}

}  // namespace kestil::gui
