/*
 * Wraps one SDL window: `take` turns SDL events into entries of `events`, `present` shows a mesh
 * through the shared GL renderer or by painting pixels, and the setters pass changes on to SDL or
 * the platform. Place, size, scale and focus are read together into `status_` when first needed,
 * and dropped again by whatever may change them. The window stays hidden until the first
 * `present`, so a wish for focus made earlier is kept until then. On destruction the SDL window is
 * left to the display.
 */
#include "gui/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>

#include "gui/rasteriser.h"
#include "gui/sdl/gl_renderer.h"
#include "gui/sdl/sdl_display.h"

namespace kestil::gui {
namespace {

Vec2 vec(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Each mask covers the left and the right key, so either one is enough.
Modifiers modifiers_of(SDL_Keymod state) {
    return {.ctrl = (state & SDL_KMOD_CTRL) != 0,
            .shift = (state & SDL_KMOD_SHIFT) != 0,
            .alt = (state & SDL_KMOD_ALT) != 0};
}

// Gives nothing for a key without a binding. A plain letter is such a key: it arrives as
// SDL_EVENT_TEXT_INPUT, and counts as a key only with Ctrl.
std::optional<KeyPressed> key_of(const SDL_KeyboardEvent& event) {
    struct Binding {
        SDL_Keycode code;
        Key key;
    };
    // clang-format off
    static constexpr Binding NAMED[] = {
        {SDLK_RETURN, Key::enter}, {SDLK_KP_ENTER, Key::enter}, {SDLK_ESCAPE, Key::escape},
        {SDLK_TAB, Key::tab}, {SDLK_SPACE, Key::space}, {SDLK_BACKSPACE, Key::backspace},
        {SDLK_DELETE, Key::del}, {SDLK_INSERT, Key::insert}, {SDLK_LEFT, Key::left},
        {SDLK_RIGHT, Key::right}, {SDLK_UP, Key::up}, {SDLK_DOWN, Key::down},
        {SDLK_HOME, Key::home}, {SDLK_END, Key::end}, {SDLK_PAGEUP, Key::page_up},
        {SDLK_PAGEDOWN, Key::page_down},
    };
    // Used only while Num Lock is off: the keypad's 4 is then Left. With Num Lock on it finds no
    // binding and comes in as typed text.
    static constexpr Binding WITHOUT_NUM_LOCK[] = {
        {SDLK_KP_PERIOD, Key::del}, {SDLK_KP_0, Key::insert}, {SDLK_KP_4, Key::left},
        {SDLK_KP_6, Key::right}, {SDLK_KP_8, Key::up}, {SDLK_KP_2, Key::down},
        {SDLK_KP_7, Key::home}, {SDLK_KP_1, Key::end}, {SDLK_KP_9, Key::page_up},
        {SDLK_KP_3, Key::page_down},
    };
    static constexpr Binding WITH_CTRL[] = {
        {SDLK_A, Key::a}, {SDLK_B, Key::b}, {SDLK_C, Key::c}, {SDLK_I, Key::i}, {SDLK_U, Key::u},
        {SDLK_V, Key::v}, {SDLK_X, Key::x}, {SDLK_Y, Key::y}, {SDLK_Z, Key::z},
    };
    // clang-format on
    const Modifiers modifiers = modifiers_of(event.mod);
    std::optional<KeyPressed> found;
    const auto look_in = [&](const auto& bindings) {
        for (const Binding& binding : bindings) {
            if (binding.code == event.key) found = KeyPressed{binding.key, modifiers};
        }
    };
    look_in(NAMED);
    // With Alt held, digits on the keypad can spell out a character's number on Windows, so they
    // are not taken for arrows.
    if ((event.mod & SDL_KMOD_NUM) == 0 && !modifiers.alt) look_in(WITHOUT_NUM_LOCK);
    // Ctrl with Alt is AltGr, which types letters.
    if (modifiers.ctrl && !modifiers.alt) look_in(WITH_CTRL);
    return found;
}

}  // namespace

SdlWindow::SdlWindow(SdlDisplay& display, SDL_Window* window, WindowTraits traits, GlRenderer* gl)
    : display_(display), window_(window), traits_(std::move(traits)), gl_(gl) {
    // Added at the end, which keeps the list in order of opening. The display relies on the main
    // window being first.
    display_.windows_.push_back(this);
    if (gl_ != nullptr) gl_->prepare_window(window_);
    // Always on, or letters typed before a field has its first frame would be lost.
    SDL_StartTextInput(window_);
}

SdlWindow::~SdlWindow() {
    // From here on no event can reach this object, though its SDL window lives on for a while.
    std::erase(display_.windows_, this);
    // Done before the window is hidden, since on hiding the active window the system would pick
    // the next one itself.
    platform::hand_on_foreground(handle(), focus_taken_from_);
    SDL_HideWindow(window_);
    display_.closed_.push_back(window_);
}

// Null on systems other than Windows, where SDL does not set this property.
platform::WindowHandle native_handle(SDL_Window* window) {
    return SDL_GetPointerProperty(SDL_GetWindowProperties(window),
                                  SDL_PROP_WINDOW_WIN32_HWND_POINTER, nullptr);
}

platform::WindowHandle SdlWindow::handle() const {
    return native_handle(window_);
}

// Anything new that moves, sizes or restyles the window must reset `status_`, or callers go on
// getting the old answer.
WindowStatus SdlWindow::status() {
    if (!status_) status_ = ask_status();
    return *status_;
}

WindowStatus SdlWindow::ask_status() const {
    SDL_Rect inner{};
    SDL_GetWindowPosition(window_, &inner.x, &inner.y);
    SDL_GetWindowSize(window_, &inner.w, &inner.h);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Without decoration the borders stay zero, and the outer rectangle equals the inner one.
    if (traits_.decorated) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);

    WindowStatus status;
    status.inner = Rect::at(vec(inner.x, inner.y), vec(inner.w, inner.h));
    // With an inner area from (100, 130) to (500, 430), a top border of 30 and 8 on the other
    // sides, the outer one runs from (92, 100) to (508, 438).
    status.outer = {status.inner.min - vec(left, top), status.inner.max + vec(right, bottom)};
    if (SDL_Rect bounds; SDL_GetDisplayBounds(SDL_GetDisplayForWindow(window_), &bounds)) {
        status.monitor_size = vec(bounds.w, bounds.h);
        status.monitor_corner = vec(bounds.x, bounds.y);
        // It is the monitor under the window's middle, or else the nearest.
        status.on_a_monitor =
            status.outer.overlaps(Rect::at(vec(bounds.x, bounds.y), vec(bounds.w, bounds.h)));
    }
    // SDL answers zero on failure, and then the default scale stands.
    if (const float scale = SDL_GetWindowDisplayScale(window_); scale > 0) status.scale = scale;
    const SDL_WindowFlags flags = SDL_GetWindowFlags(window_);
    status.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    status.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    return status;
}

// Applies the title, the frame and the place on top. The taskbar button and the way of drawing are
// settled when the window is created, so a change to those is merely stored.
void SdlWindow::set_traits(const WindowTraits& traits) {
    if (traits.title != traits_.title) SDL_SetWindowTitle(window_, traits.title.c_str());
    // First, since only the change of the border below makes the system measure the frame anew.
    SDL_SetWindowResizable(window_, traits.resizable && traits.decorated);
    if (traits.decorated != traits_.decorated) {
        // A maximised window would take no new position once it has lost its frame.
        if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
            SDL_RestoreWindow(window_);
        }
        SDL_SetWindowBordered(window_, traits.decorated);
    }
    SDL_SetWindowAlwaysOnTop(window_, traits.always_on_top);
    // Stored last, since the comparisons above need the old traits. The status goes too, because
    // `ask_status` counts borders only for a decorated window.
    traits_ = traits;
    status_.reset();
    exposed = true;
}

void SdlWindow::set_inner_size(Vec2 size) {
    if (status().inner.size() == size) return;
    SDL_SetWindowSize(window_, static_cast<int>(size.x), static_cast<int>(size.y));
    // Waits for the system to carry out the change, so that the next `status()` does not read the
    // old size.
    SDL_SyncWindow(window_);
    status_.reset();
}

void SdlWindow::set_outer_position(Vec2 position) {
    const WindowStatus now = status();
    if (now.outer.min == position) return;
    // SDL places the inner area, so the border is added on. With 8 on the left and 30 on top, an
    // outer corner of (50, 60) becomes an inner one of (58, 90).
    const Vec2 inner = position + now.inner.min - now.outer.min;
    SDL_SetWindowPosition(window_, static_cast<int>(inner.x), static_cast<int>(inner.y));
    status_.reset();
}

// Notes who has the foreground before taking it, so that the destructor can hand it on. A window
// not yet shown comes to the front in `present`.
void SdlWindow::take_focus() {
    focus_taken_from_ = platform::foreground_window();
    focus_wanted_ = true;
    if (shown_) come_to_front();
}

void SdlWindow::raise() {
    if (!shown_) return;
    // Lifts the window without activating it. The hint applies to the whole program, so it is
    // reset at once: `come_to_front` makes the same SDL call and does want the focus.
    SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_RAISED, "0");
    SDL_RaiseWindow(window_);
    SDL_ResetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_RAISED);
}

void SdlWindow::come_to_front() {
    platform::take_foreground(handle());
    SDL_RaiseWindow(window_);
}

bool SdlWindow::round_corners() {
    return platform::request_rounded_corners(handle());
}

void SdlWindow::set_green_colour_key(bool see_through) {
    platform::set_green_colour_key(handle(), see_through);
    exposed = true;
}

void SdlWindow::show_only_part(std::optional<Rect> part) {
    platform::show_only_part(handle(), part);
    // Kept for `blit`, which paints no rows beyond it. Rows that newly come into view may never
    // have been painted, hence the mark below.
    shown_part_ = part;
    exposed = true;
}

// Tells the system where the caret is, so that an input method can open its list of candidates
// beside it. A caret has no width of its own, so one is given.
void SdlWindow::set_caret_area(Rect area) {
    const SDL_Rect rect{static_cast<int>(area.min.x), static_cast<int>(area.min.y), 1,
                        static_cast<int>(area.height())};
    SDL_SetTextInputArea(window_, &rect, 0);
}

void SdlWindow::present(const Mesh& mesh, const GlyphAtlas& atlas) {
    if (!std::exchange(shown_, true)) {
        // SDL reads the hint while showing the window. It needs no reset, as each window sets its
        // own value before it is shown.
        SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, traits_.focus_when_shown ? "1" : "0");
        SDL_ShowWindow(window_);
        if (focus_wanted_) come_to_front();
    }
    if (gl_ != nullptr) {
        gl_->draw(window_, mesh, atlas);
    } else {
        blit(mesh, atlas);
    }
}

void SdlWindow::blit(const Mesh& mesh, const GlyphAtlas& atlas) {
    // Fetched for each frame, because SDL discards the surface when the window's size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    // Of a window cut to a part, as a tucked-away pad is to its strip, the rest is never seen.
    // Under Wine a tucked-away pad took 1.2 to 1.8 ms to paint whole, and takes 0.4 ms so.
    rasterise(mesh, atlas, display_.pixels_, shown_part_);
    // The mesh may have been built for a size the window no longer has, so only what fits both is
    // copied.
    const int width = std::min(mesh.width, surface->w);
    const int height = std::min(mesh.height, surface->h);
    SDL_Rect rows{0, 0, width, height};
    if (shown_part_) {
        // Rounded outwards, so that rows covered in part are painted too: y from 10.4 to 50.2
        // gives rows 10 up to 51, which is 41 rows. The end is clamped to no less than the start,
        // so the count cannot be negative.
        rows.y = std::clamp(static_cast<int>(std::floor(shown_part_->min.y)), 0, height);
        rows.h =
            std::clamp(static_cast<int>(std::ceil(shown_part_->max.y)), rows.y, height) - rows.y;
    }
    if (rows.h == 0) return;
    // The buffer's rows are `mesh.width` long even when fewer pixels are copied. With a width of
    // 300, row 10 starts at pixel 3000 and rows are 1200 bytes apart. The surface has a pitch of
    // its own.
    SDL_ConvertPixels(width, rows.h, SDL_PIXELFORMAT_XRGB8888,
                      display_.pixels_.data() + static_cast<std::size_t>(rows.y) * mesh.width,
                      mesh.width * 4, surface->format,
                      static_cast<std::uint8_t*>(surface->pixels) + rows.y * surface->pitch,
                      surface->pitch);
    SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
}

void SdlWindow::take(const SDL_Event& event) {
    // SDL numbers display events just below window events, so one range covers both.
    if (event.type >= SDL_EVENT_DISPLAY_FIRST && event.type <= SDL_EVENT_WINDOW_LAST)
        status_.reset();
    switch (event.type) {
        case SDL_EVENT_WINDOW_EXPOSED: exposed = true; break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED: events.emplace_back(CloseRequested{}); break;
        case SDL_EVENT_WINDOW_MOUSE_LEAVE: events.emplace_back(PointerLeft{}); break;
        case SDL_EVENT_MOUSE_MOTION:
            events.emplace_back(PointerMoved{{event.motion.x, event.motion.y}});
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP: {
            const SDL_MouseButtonEvent& press = event.button;
            if (press.button != SDL_BUTTON_LEFT && press.button != SDL_BUTTON_RIGHT) break;
            const Button button =
                press.button == SDL_BUTTON_LEFT ? Button::primary : Button::secondary;
            // Sent ahead of the button, so that the press counts at its own position even if no
            // motion was reported on the way there.
            events.emplace_back(PointerMoved{{press.x, press.y}});
            events.emplace_back(
                ButtonChanged{button, press.down, modifiers_of(display_.modifiers_)});
            break;
        }
        case SDL_EVENT_MOUSE_WHEEL: {
            const bool sideways = modifiers_of(display_.modifiers_).shift;
            // SDL counts up and right as positive, and x is negated so that positive means towards
            // the start on both axes. A turn right by 1 gives (-1, 0). Shift turns an upward 1
            // into (1, 0), towards the left, and drops any sideways part.
            events.emplace_back(WheelTurned{sideways ? Vec2{event.wheel.y, 0}
                                                     : Vec2{-event.wheel.x, event.wheel.y}});
            break;
        }
        case SDL_EVENT_KEY_DOWN:
            // A held key repeats as further events of this type, and each becomes an entry of its
            // own.
            if (const auto key = key_of(event.key)) events.emplace_back(*key);
            break;
        case SDL_EVENT_TEXT_INPUT: events.emplace_back(TypedText{event.text.text}); break;
        case SDL_EVENT_DROP_FILE: events.emplace_back(FileDropped{event.drop.data}); break;
        default: break;
    }
}

}  // namespace kestil::gui
