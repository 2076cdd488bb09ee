// The seam between the toolkit and the window system. The program runs on SDL; the screen tests
// run the same frames on a display that exists only in memory. Everything here is in pixels.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/channel.h"
#include "base/result.h"
#include "gui/input.h"
#include "gui/mesh.h"

namespace kestil::gui {

// What a window is like. The last three cannot change once it exists.
struct WindowTraits {
    std::string title;
    bool decorated = true;
    bool resizable = true;
    bool always_on_top = false;
    bool taskbar_button = true;
    bool focus_when_shown = false;
    // Painted without OpenGL, which a colour key needs.
    bool software_drawn = false;

    friend bool operator==(const WindowTraits&, const WindowTraits&) = default;
};

struct WindowStatus {
    Rect inner;
    Rect outer;
    std::optional<Vec2> monitor_size;
    Vec2 monitor_corner;  // the monitor's top-left corner on the desktop
    float scale = 1;      // the monitor's pixels per point
    bool focused = false;
    bool minimised = false;
    bool on_a_monitor = true;

    friend bool operator==(const WindowStatus&, const WindowStatus&) = default;
};

// Created hidden; it appears with its first `present`.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual WindowStatus status() = 0;
    virtual void set_traits(const WindowTraits& traits) = 0;
    virtual void set_inner_size(Vec2 size) = 0;
    virtual void set_outer_position(Vec2 position) = 0;
    // Now, or as it appears. It gives the keyboard back when it closes.
    virtual void take_focus() = 0;
    // In front of the other windows of its kind, on top or not, leaving the keyboard where it is.
    virtual void raise() = 0;
    [[nodiscard]] virtual bool round_corners() = 0;
    virtual void set_green_colour_key(bool see_through) = 0;
    virtual void show_only_part(std::optional<Rect> part) = 0;
    // Where an input method puts its composition and candidate windows.
    virtual void set_caret_area(Rect area) = 0;
    virtual void present(const Mesh& mesh, const GlyphAtlas& atlas) = 0;

    // Every frame describes its visible texts and named controls anew.
    virtual void begin_description() {}
    virtual void describe(std::string_view /*caption*/, Rect /*area*/) {}

    // Filled by the display, emptied by the frames.
    std::deque<InputEvent> events;
    // The window's pixels were lost, so even an unchanged frame must be presented.
    bool exposed = true;
};

// Starts a frame soon. It may be called from any thread, also after the display is gone.
using Waker = std::function<void()>;

// Both are literals, since the dialog may read them later.
struct FileFilter {
    const char* name;
    const char* extensions;  // as in "mp3;wav"
};

// Where a new window is to be, in pixels, as far as it is known before it opens. A window that
// opens there is spared a move and a resize, each of which costs a millisecond under Wine.
struct FirstPlace {
    std::optional<Vec2> inner_size;
    std::optional<Vec2> inner_corner;
};

class Display {
public:
    virtual ~Display() = default;

    // Null when the system refuses another window. It may open elsewhere than `place`.
    virtual std::unique_ptr<NativeWindow> open_window(const WindowTraits& traits,
                                                      const FirstPlace& place) = 0;
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
    virtual void set_cursor(Cursor cursor) = 0;
    virtual Waker waker() = 0;
    // Those of `windows` that are shown, front first. Empty where the system does not tell.
    virtual std::vector<NativeWindow*> front_to_back(const std::vector<NativeWindow*>& windows) = 0;
    // Opens the system's file dialog and returns at once. A cancelled dialog finishes the channel
    // without a path.
    virtual Receiver<Result<std::string>> choose_file(FileFilter filter) = 0;
};

}  // namespace kestil::gui
