// The toolkit as the frame driver sees it: the clock, the zoom and the windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/function_ref.h"
#include "gui/display.h"
#include "gui/id.h"
#include "gui/text_layout.h"

struct ImFontAtlas;

namespace kestil::gui {

class Fonts;
class Ui;
class Window;

// A window as it should be in this frame. Position and size, in points, are applied when the
// window opens and whenever they differ from those of the frame before.
struct WindowOptions {
    WindowTraits traits;
    std::optional<Vec2> outer_position{};
    std::optional<Vec2> inner_size{};
    // Windows of a higher rank are kept in front of those of a lower one, wherever the user clicks.
    // Among those of one rank, and for rank 0, the system decides.
    std::uint8_t rank = 0;
    // Where a window that is not open yet opens, when `outer_position` does not say; unlike that,
    // it never moves an open window. For a window that its content places, from a guess.
    std::optional<Vec2> opening_position{};
};

// Sums up what a window's content is drawn from, besides its own input and focus, the pointer and
// the clock. A window that gets the key it was last drawn with, while nothing has happened in it or
// been stirred, keeps its picture and is not drawn again; it still is once a second, for what
// follows the clock. A window without a key is drawn in every frame. Since a kept window's content
// does not run, a window with a key must not show other windows from within it.
using ContentKey = std::optional<std::uint64_t>;

class Context {
public:
    Context(Display& display, std::unique_ptr<NativeWindow> main_window,
            const WindowOptions& options);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Runs `update` as one frame at `now` on the UI clock, then presents what changed.
    void run_frame(double now, FunctionRef<void()> update);
    // When the next frame is due; infinite when nothing asked for one.
    double next_frame_time() const { return next_frame_time_; }
    bool main_window_closed() const;
    // Whether one of the windows had the keyboard when it was last drawn. It asks the system
    // nothing.
    bool has_keyboard() const;

    // The UI clock: seconds since start, the same throughout a frame.
    double time() const { return time_; }
    // A frame drawn while a window is drawn is due in that window too.
    void request_frame_within(double seconds);
    // Something that the windows show has changed without input to them: every window is drawn
    // anew in this frame and the next. Input to any window does the same.
    void stir();
    // Counts the stirs, and whatever else makes every window's picture out of date.
    std::uint64_t generation() const { return generation_; }
    Waker waker() { return display_.waker(); }

    float zoom() const { return zoom_; }
    void set_zoom(float zoom);

    Window& main_window() { return *windows_.front(); }
    void draw_main_window(FunctionRef<void(Ui&)> content, ContentKey key = {});
    // Shows a native window for this frame. One that a frame does not show is closed.
    void show_window(Id id, const WindowOptions& options, FunctionRef<void(Ui&)> content,
                     ContentKey key = {});

    Display& display() { return display_; }
    Fonts& fonts() { return *fonts_; }

    // The result is valid to the end of the frame, and is kept while every frame asks for it.
    const TextLayout& lay_out(std::string_view text, std::span<const TextSection> sections,
                              const Wrapping& wrapping, float scale);

private:
    struct CachedLayout {
        TextLayout layout;
        bool used = false;
    };

    void finish_frame();
    // The system brings a window forward when it is clicked, gets the keyboard or is shown, and
    // SDL one that stays on top when the pointer enters it; Wine does some of it a little later.
    // So for a while after each of those the order is looked at, and where a window covers one of
    // a higher rank, the higher ones are brought forward again.
    void watch_ranks() { watch_ranks_until_ = time_ + RANK_WATCH_SECONDS; }
    void keep_ranks_in_front();
    friend class Window;

    Display& display_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<ImFontAtlas> imgui_fonts_;
    std::vector<std::unique_ptr<Window>> windows_;  // the main window first
    std::unordered_map<Id, CachedLayout, IdHash> layouts_;
    double time_ = 0;
    double next_frame_time_ = 0;
    std::uint64_t generation_ = 0;
    int stirred_frames_ = 0;
    static constexpr double RANK_WATCH_SECONDS = 0.3;
    double watch_ranks_until_ = 0;
    Window* drawing_ = nullptr;
    float zoom_ = 1;
    Cursor cursor_ = Cursor::arrow;
};

}  // namespace kestil::gui
