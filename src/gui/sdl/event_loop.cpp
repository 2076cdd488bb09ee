#include "gui/event_loop.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "gui/sdl/sdl_display.h"
#include "gui/window.h"
#include "platform/window.h"

namespace kestil::gui {
namespace {

// Nothing waits for the vertical blank, so this is what keeps a fast mouse or a chatty worker from
// causing a thousand frames a second.
constexpr double SHORTEST_FRAME_GAP = 0.008;
constexpr double LONGEST_WAIT = 60;
// SDL waits in whole milliseconds, rounded down, so a wait may end up to a millisecond early. A
// frame due that soon runs at once rather than after another, shorter wait.
constexpr double EARLY_WAKE = 0.002;

void configure_sdl() {
    constexpr const char* HINTS[][2] = {
        {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"},
        {SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"},
        // A program that runs all day must not keep the screen awake or the system timer fast.
        {SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"},
        {SDL_HINT_TIMER_RESOLUTION, "0"},
        {SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"},
        {SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"},
        // Without a caption style the system neither snaps nor animates a frameless window.
        {"SDL_BORDERLESS_WINDOWED_STYLE", "0"},
    };
    for (const auto& [name, value] : HINTS) SDL_SetHint(name, value);
}

class EventLoop {
public:
    EventLoop(SdlDisplay& display, Context& context, Application& application)
        : display_(display), context_(context), application_(application) {
        SDL_AddEventWatch(watch, this);
    }
    ~EventLoop() { SDL_RemoveEventWatch(watch, this); }
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void run() {
        const platform::LogOffWatch log_off([this] { application_.on_exit(); });
        while (!closed_) {
            const double wait = std::clamp(due_ - now(), 0., LONGEST_WAIT);
            waiting_ = true;
            SDL_WaitEventTimeout(nullptr, static_cast<Sint32>(std::ceil(wait * 1000)));
            waiting_ = false;
            step();
            display_.destroy_closed_windows();
        }
    }

private:
    static double now() { return static_cast<double>(SDL_GetTicksNS()) / SDL_NS_PER_SECOND; }

    // While a window is dragged or resized, Windows runs a loop of its own inside our wait. SDL
    // then reports the window as exposed many times a second, and the frames go on from here.
    static bool SDLCALL watch(void* self, SDL_Event* event) noexcept {
        auto& loop = *static_cast<EventLoop*>(self);
        if (event->type == SDL_EVENT_WINDOW_EXPOSED && std::exchange(loop.waiting_, false)) {
            loop.step();
            loop.waiting_ = true;
        }
        return true;
    }

    void step() {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENT_FIRST, SDL_EVENT_LAST) > 0) {
            if (display_.dispatch(event))
                due_ = std::min(due_, context_.time() + SHORTEST_FRAME_GAP);
            // A worker's wake-up brings what no window has shown yet. The windows' own events are
            // their input, or change their status, and so are seen by the frame.
            if (event.type == SDL_EVENT_USER) context_.stir();
        }
        if (closed_ || now() < due_ - EARLY_WAKE) return;
        context_.run_frame(now(), [&] { application_.update(context_); });
        due_ = context_.next_frame_time();
        closed_ = context_.main_window_closed();
    }

    SdlDisplay& display_;
    Context& context_;
    Application& application_;
    double due_ = 0;
    bool waiting_ = false;
    bool closed_ = false;
};

Result<void> run_on_display(const WindowOptions& main_window, std::string_view icon_png,
                            const CreateApplication& create) {
    SdlDisplay display(icon_png);
    // Its pixels per point are not known before it opens: those of the main monitor are a guess.
    const float scale = SDL_GetDisplayContentScale(SDL_GetPrimaryDisplay());
    std::unique_ptr<NativeWindow> native = display.open_window(
        main_window.traits, Window::first_place(main_window, scale > 0 ? scale : 1));
    if (!native) return Error{SDL_GetError()};

    Context context(display, std::move(native), main_window);
    const std::unique_ptr<Application> application = create(context);
    EventLoop(display, context, *application).run();
    application->on_exit();
    return {};
}

}  // namespace

Result<void> run_event_loop(const WindowOptions& main_window, std::string_view icon_png,
                            const CreateApplication& create) {
    configure_sdl();
    if (!SDL_Init(SDL_INIT_VIDEO)) return Error{SDL_GetError()};
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    Result<void> result = run_on_display(main_window, icon_png, create);
    SDL_Quit();
    return result;
}

}  // namespace kestil::gui
