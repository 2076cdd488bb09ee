/*
 * Drives the user interface with simulated time and input. Input functions put events on a window
 * of the memory display, then run frames until the interface asks for none at once, so a test sees
 * the finished result when they return. Captions that the windows described are the way to find
 * things, and their areas are turned into screen positions for the pointer. `now` moves only as
 * these functions move it, while the real clock serves to measure frames and to limit waits.
 */
#include "support/screen/screen.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/thread.h"

namespace kestil {
namespace {

// Longer than the time within which two clicks are a double click, and than a hover text's delay.
constexpr double PAUSE = 0.6;
// Real seconds, unlike PAUSE, which is added to the simulated time.
constexpr double PATIENCE_SECONDS = 30;
constexpr int MOST_FRAMES_TO_SETTLE = 1000;

}  // namespace

Screen::Screen(const gui::WindowOptions& main_window, std::function<void(gui::Context&)> update)
    : context(display, display.open_window(main_window.traits, {}), main_window),
      update_(std::move(update)) {}

void Screen::frame() {
    now += FRAME_SECONDS;
    ++frames;
    // Measured on the real clock, since `now` grows by the same step however long the frame takes.
    const double started = platform::steady_seconds();
    context.run_frame(now, [&] { update_(context); });
    slowest_frame_seconds = std::max(slowest_frame_seconds, platform::steady_seconds() - started);
    // Once set it stays set, whatever later frames report.
    closed = closed || context.main_window_closed();
}

void Screen::settle() {
    // Runs at least one frame, so that new events are handled. An interface that keeps asking for
    // the next frame at once ends in the exception instead of hanging the test.
    for (int i = 0; i < MOST_FRAMES_TO_SETTLE; ++i) {
        frame();
        if (context.next_frame_time() > now) return;
    }
    throw std::runtime_error("the frames never settle");
}

void Screen::advance(double seconds) {
    // The first frame of `settle` adds its own step, so that is taken off here: `advance(1)` runs
    // it at `now` + 1. A shorter time than one step still moves on by a whole one.
    now += std::max(seconds - FRAME_SECONDS, 0.);
    settle();
}

// For results that come from other threads: it really sleeps between tries, to let them work.
// `done` is asked after the frames have settled, and a last `settle` shows what it waited for.
void Screen::run_until(const std::function<bool()>& done) {
    const double deadline = platform::steady_seconds() + PATIENCE_SECONDS;
    for (settle(); !done(); settle()) {
        if (platform::steady_seconds() > deadline) throw std::runtime_error("waited in vain");
        platform::sleep_millis(2);
    }
    settle();
}

std::optional<Rect> Screen::look_for(std::string_view caption, std::size_t skip) const {
    // Goes from the front window to the back, and in each from the caption described last to the
    // first.
    for (const MemoryWindow* window : display.front_to_back()) {
        for (const auto& found : std::ranges::reverse_view(window->captions)) {
            // `skip` falls only on a match, because the text is compared first: with 1, the second
            // match is returned.
            if (found.text == caption && skip-- == 0) return found.area.moved(window->inner.min);
        }
    }
    return std::nullopt;
}

bool Screen::shows_part(std::string_view part) const {
    return std::any_of(display.windows.begin(), display.windows.end(), [&](const auto* window) {
        return std::any_of(
            window->captions.begin(), window->captions.end(),
            [&](const auto& shown) { return shown.text.find(part) != std::string::npos; });
    });
}

Rect Screen::find(std::string_view caption, std::size_t skip) const {
    if (const auto area = look_for(caption, skip)) return *area;
    // Lists what was shown instead, cut to 60 characters each, so that a failed test explains
    // itself.
    std::string message = "not on the screen: " + std::string(caption) + "\nshown:";
    for (const MemoryWindow* window : display.windows) {
        for (const auto& shown : window->captions) message += " [" + shown.text.substr(0, 60) + "]";
    }
    throw std::runtime_error(message);
}

MemoryWindow* Screen::window(std::string_view title) const {
    const auto found = std::find_if(display.windows.begin(), display.windows.end(),
                                    [&](const auto* open) { return open->traits.title == title; });
    return found == display.windows.end() ? nullptr : *found;
}

MemoryWindow* Screen::still_open(MemoryWindow* window) const {
    const auto& open = display.windows;
    // Compares addresses without looking into the window, as a frame may have destroyed it since
    // the pointer was kept.
    return std::find(open.begin(), open.end(), window) == open.end() ? nullptr : window;
}

gui::Color Screen::pixel(Vec2 at) const {
    const MemoryWindow* window = display.window_at(at);
    if (window == nullptr) throw std::runtime_error("no window there");
    return window->pixel(at - window->inner.min);
}

void Screen::move_to(Vec2 at) {
    mouse.x = at.x;
    mouse.y = at.y;
    MemoryWindow* before = still_open(under_pointer_);
    // While a button is down the window keeps the pointer, even outside its area, so a drag goes
    // on past the edge. If that window has closed, no other takes its place until the buttons are
    // up.
    const bool captured = mouse.primary_down || mouse.secondary_down;
    under_pointer_ = captured ? before : display.window_at(at);
    if (before != nullptr && before != under_pointer_)
        before->events.emplace_back(gui::PointerLeft{});
    // Raised only on entering; moving about within the window leaves the order alone.
    if (under_pointer_ != nullptr && under_pointer_ != before &&
        under_pointer_->traits.always_on_top) {
        display.bring_forward(under_pointer_);
    }
    if (under_pointer_ != nullptr) {
        // Events carry positions within the client area: (150, 120) on a window at (100, 100)
        // arrives as (50, 20).
        under_pointer_->events.emplace_back(gui::PointerMoved{at - under_pointer_->inner.min});
    }
    // A mouse that has rested is looked at in every other frame.
    frame();
    settle();
}

void Screen::change_button(gui::Button button, bool down, gui::Modifiers modifiers) {
    (button == gui::Button::primary ? mouse.primary_down : mouse.secondary_down) = down;
    // Called for presses alone, and before the window gets its event.
    if (down && mouse_hook) mouse_hook();
    MemoryWindow* window = still_open(under_pointer_);
    if (down && window != nullptr) display.bring_forward(window);
    // A press where there is no window takes the focus away from all.
    if (down) display.focused = window;
    // A release goes to the window that had the pointer at the last move, which during a drag is
    // the one that was pressed.
    if (window != nullptr) window->events.emplace_back(gui::ButtonChanged{button, down, modifiers});
    settle();
}

void Screen::press(gui::Button button, gui::Modifiers modifiers) {
    change_button(button, true, modifiers);
}

void Screen::release(gui::Button button, gui::Modifiers modifiers) {
    change_button(button, false, modifiers);
}

void Screen::click_at(Vec2 at, gui::Modifiers modifiers) {
    // Without the pause, a second click on the same spot would count as a double click.
    if (Vec2{mouse.x, mouse.y} == at) now += PAUSE;
    move_to(at);
    press(gui::Button::primary, modifiers);
    release(gui::Button::primary, modifiers);
}

void Screen::right_click_at(Vec2 at) {
    move_to(at);
    press(gui::Button::secondary);
    release(gui::Button::secondary);
}

void Screen::double_click_at(Vec2 at) {
    click_at(at);
    // No time is added before this press, so it pairs with the click just made.
    press();
    release();
}

void Screen::click(std::string_view caption, gui::Modifiers modifiers) {
    click_at(find(caption).center(), modifiers);
}

void Screen::hover(std::string_view caption) {
    move_to(find(caption).center());
    advance(PAUSE);
}

void Screen::drag(Vec2 from, Vec2 to) {
    // Keeps the press from pairing with an earlier click at the starting point.
    now += PAUSE;
    move_to(from);
    press();
    // The halfway stop gives the window a move with the button down before the one that reaches
    // the end.
    move_to((from + to) / 2);
    move_to(to);
    release();
}

void Screen::wheel(float notches) {
    if (mouse_hook) mouse_hook();
    // The wheel goes to the window under the pointer, whichever has the keyboard.
    if (MemoryWindow* window = still_open(under_pointer_)) {
        window->events.emplace_back(gui::WheelTurned{{0, notches}});
    }
    settle();
}

void Screen::scroll_to(std::string_view area, std::string_view caption) {
    const Rect viewport = find(area);
    // Near the right edge, 2 pixels inside the area, so that the wheel turns there.
    move_to({viewport.max.x - 2, viewport.center().y});
    // A huge turn first goes back to the start, so the search does not depend on where the area
    // stood.
    wheel(100000);
    const auto well_inside = [&] {
        const auto found = look_for(caption, 0);
        // Asks for more than 4 pixels between the caption's lower edge and the area's, so that it
        // is not cut off there.
        return found && found->max.y < viewport.max.y - 4;
    };
    for (int turns = 0; turns < 200 && !well_inside(); ++turns) wheel(-1);
    // Throws with the list of captions if 200 turns did not bring it onto the screen.
    find(caption);
}

void Screen::send_keys(gui::InputEvent event) {
    // Keys need a focused window, so a test has to click one or have it take the focus first.
    if (display.focused == nullptr) throw std::runtime_error("no window has the keyboard");
    display.focused->events.push_back(std::move(event));
    settle();
}

void Screen::key(gui::Key key, gui::Modifiers modifiers) {
    send_keys(gui::KeyPressed{key, modifiers});
}

void Screen::type(std::string_view text) {
    send_keys(gui::TypedText{std::string(text)});
}

void Screen::fill(std::string_view field, std::string_view text) {
    click(field);
    // Selects the old text, so that typing replaces it. An empty text would replace nothing, hence
    // the delete key.
    key(gui::Key::a, {.ctrl = true});
    if (text.empty()) key(gui::Key::del);
    if (!text.empty()) type(text);
}

}  // namespace kestil
