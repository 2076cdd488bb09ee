#include "app/events/clock_window.h"

#include "app/window_routines.h"
#include "gui/ui.h"

namespace kestil {
namespace {

constexpr Vec2 CLOCK_SIZE{250, 60};
constexpr Vec2 SIZE_WITH_COUNTDOWN{250, 90};
// From the monitor's top-right corner, until the user has moved it.
constexpr Vec2 FIRST_POSITION{-260, 30};
constexpr gui::Color OPAQUE_FILL = gui::rgb(32, 32, 32);
constexpr Vec2 TEXT_CORNER{6, 6};
constexpr gui::TextStyle CLOCK_STYLE{.size = 20, .color = gui::rgb(154, 205, 50)};

bool shows_countdown(const App& app) {
    return app.events.timer.state == TimerState::Running;
}

std::string clock_text(App& app) {
    ClockState& clock = app.clock;
    const std::int64_t second = app.host.unix_seconds();
    if (std::exchange(clock.time_text_second, second) != second) {
        clock.time_text = format_time(local_time(app, second), "%a, %b %d, %Y\n%I:%M:%S %p");
    }
    std::string text = clock.time_text;
    if (shows_countdown(app))
        text += '\n' + time_left_text(app.events.timer, app.host.unix_millis());
    return text;
}

void clock_face_ui(App& app, Ui& ui, std::string_view text) {
    gui::Window& window = ui.window();
    const Rect whole = window.client_rect();
    const gui::Response face = ui.interact(whole, ui.id("clock"), gui::Sense::drag);
    if (face.pressed) app.clock.grip = ui.input().pointer.value_or(Vec2{});
    // The window's own pointer positions lag behind its moves; those on the screen cannot.
    if (face.dragged && app.mouse_poll && app.mouse_poll->primary_down) {
        const Vec2 mouse{app.mouse_poll->x, app.mouse_poll->y};
        window.set_outer_position(mouse / window.pixels_per_point() - app.clock.grip);
    }
    if (face.double_clicked) {
        app.store.show_clock = false;
        save_store(app);
    }
    ui.painter().fill_rect(whole, app.store.clock_transparent ? gui::COLOUR_KEY : OPAQUE_FILL);
    ui.painter().text(TEXT_CORNER, text, CLOCK_STYLE);
}

Vec2 first_position(gui::Context& context) {
    return Vec2{monitor_size(context).x, 0} + FIRST_POSITION;
}

// The very first position is not worth a save of its own, unless it was out of reach. The clock
// then goes back to where it first stood, clear of the docked Control Panel.
void remember_position(App& app, gui::Window& window) {
    if (!is_on_screen(window)) return;
    const bool brought_back = bring_onto_a_monitor(window, first_position(window.context()));
    const Vec2 position = window.outer_rect().min;
    const std::optional<Vec2> before = std::exchange(app.store.clock_pos, position);
    if (brought_back || (before && *before != position)) app.store_dirty_since = app.frame_time;
}

void clock_viewport_ui(App& app, Ui& ui, std::string_view text) {
    clock_face_ui(app, ui, text);
    if (std::exchange(app.clock.open, true)) remember_position(app, ui.window());
    const bool transparent = app.store.clock_transparent;
    if (std::exchange(app.clock.transparency_applied, transparent) != transparent) {
        ui.window().set_green_colour_key(transparent);
    }
}

}  // namespace

void clock_window_step(App& app, gui::Context& context) {
    if (!app.store.show_clock) {
        app.clock = {};
        return;
    }
    gui::WindowOptions options{
        .traits = {.title = "Kestil Clock",
                   .decorated = false,
                   .resizable = false,
                   .always_on_top = true,
                   .taskbar_button = false,
                   .software_drawn = true},
        .inner_size = shows_countdown(app) ? SIZE_WITH_COUNTDOWN : CLOCK_SIZE};
    if (!app.clock.open) {
        options.outer_position = app.store.clock_pos.value_or(first_position(context));
    }
    const std::string text = clock_text(app);
    const gui::Id key = gui::Id(text).with(app.store.clock_transparent ? 1 : 0);
    context.show_window(
        "clock", options, [&](Ui& ui) { clock_viewport_ui(app, ui, text); }, key.value());
}

}  // namespace kestil
