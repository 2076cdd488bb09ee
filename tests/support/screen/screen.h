// Runs frames without a display, on a clock turned by hand, and acts as the user: it finds things
// by their captions and clicks and types. Positions are screen pixels. What cannot be found throws,
// which fails the test.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/context.h"
#include "platform/input.h"
#include "support/screen/memory_display.h"

namespace kestil {

class Screen {
public:
    static constexpr double FRAME_SECONDS = 0.01;

    Screen(const gui::WindowOptions& main_window, std::function<void(gui::Context&)> update);

    // Time. `settle` runs frames until none is asked for at once; every action below ends with it.
    void frame();
    void settle();
    void advance(double seconds);
    // For results from real threads: runs frames until `done`, giving up after many real seconds.
    void run_until(const std::function<bool()>& done);

    // Looking. A caption is a whole visible text, or the name of a field, list or scroll area.
    // Among equals the topmost counts; `skip` passes over that many of them.
    bool shows(std::string_view caption) const { return look_for(caption, 0).has_value(); }
    bool shows_part(std::string_view part) const;
    Rect find(std::string_view caption, std::size_t skip = 0) const;
    MemoryWindow& main_window() const { return *display.windows.front(); }
    // Null when no window has that title.
    MemoryWindow* window(std::string_view title) const;
    gui::Color pixel(Vec2 at) const;

    // The mouse.
    void move_to(Vec2 at);
    void press(gui::Button button = gui::Button::primary, gui::Modifiers modifiers = {});
    void release(gui::Button button = gui::Button::primary, gui::Modifiers modifiers = {});
    void click_at(Vec2 at, gui::Modifiers modifiers = {});
    void right_click_at(Vec2 at);
    void double_click_at(Vec2 at);
    void click(std::string_view caption, gui::Modifiers modifiers = {});
    void right_click(std::string_view caption) { right_click_at(find(caption).center()); }
    void double_click(std::string_view caption) { double_click_at(find(caption).center()); }
    // Rests the pointer there long enough for a hover text.
    void hover(std::string_view caption);
    void drag(Vec2 from, Vec2 to);
    void wheel(float notches);
    // Turns the wheel over the named scroll area until the caption shows.
    void scroll_to(std::string_view area, std::string_view caption);

    // The keyboard, for the window that has it.
    void key(gui::Key key, gui::Modifiers modifiers = {});
    void type(std::string_view text);
    // Replaces the text of the named field.
    void fill(std::string_view field, std::string_view text);

    MemoryDisplay display;
    gui::Context context;
    double now = 0;
    int frames = 0;
    double slowest_frame_seconds = 0;  // in real time
    MousePoll mouse{.x = 1500, .y = 900};
    // Told of each button press and turn of the wheel, as a mouse hook of the system is.
    platform::MouseNote mouse_hook;
    bool closed = false;

private:
    std::optional<Rect> look_for(std::string_view caption, std::size_t skip) const;
    MemoryWindow* still_open(MemoryWindow* window) const;
    void change_button(gui::Button button, bool down, gui::Modifiers modifiers);
    void send_keys(gui::InputEvent event);

    std::function<void(gui::Context&)> update_;
    MemoryWindow* under_pointer_ = nullptr;
};

}  // namespace kestil
