/*
 * Draws the countdown box and applies its clicks to `app.events.timer`, the state its parts share.
 * countdown_timer_ui reads the clock once and hands that `now` to the display and the buttons, so
 * the digits, the bar and a pause or resume agree on the time. Durations can be set only while the
 * timer is idle. Nothing here ends a countdown that runs out; countdown_expiry_step does that.
 */
#include "app/events/timer_ui.h"

#include <algorithm>
#include <array>

#include "app/events/alerts.h"
#include "app/events/browse.h"
#include "app/events/events_ui.h"
#include "app/events/scheduler.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

using gui::rgb;

constexpr float TIMER_WIDTH = 226;
constexpr float DIGITS_SIZE = 34;
constexpr gui::Color RUNNING_DIGITS = rgb(0, 100, 190);
constexpr gui::Color RESTING_DIGITS = rgb(60, 60, 60);
constexpr float BAR_HEIGHT = 8;
constexpr Vec2 NUMBER_SIZE{52, 22};
constexpr Vec2 SPIN_SIZE{16, 22};
constexpr gui::Frame SPIN_FRAME{
    .rounding = 2, .fill = rgb(228, 228, 228), .outline = rgb(150, 150, 150)};
constexpr gui::Color SPIN_HOVER_FILL = rgb(205, 205, 205);
constexpr gui::Color SPIN_ARROW = rgb(50, 50, 50);
constexpr Vec2 RUN_BUTTON_SIZE{70, 26};
constexpr Vec2 TEST_BUTTON_SIZE{60, 26};

// `up` is 1 or -1.
void spin_arrow(Ui& ui, Vec2 center, float up) {
    // With y growing downwards, an `up` of 1 puts the tip 2 points above the center and the base 2
    // below. A -1 negates x as well as y, which is a half turn, so the corners keep their winding
    // order.
    const std::array corners{center + Vec2{0, -2} * up, center + Vec2{3.5F, 2} * up,
                             center + Vec2{-3.5F, 2} * up};
    ui.painter().fill_convex(corners, SPIN_ARROW);
}

// Gives the step that was clicked: 1, -1 or 0.
int spin_button(Ui& ui) {
    const gui::Response spin = ui.allocate(SPIN_SIZE, gui::Sense::click);
    const Rect rect = spin.rect;
    const Vec2 middle = rect.center();
    const Rect upper{rect.min, {rect.max.x, middle.y}};
    const Rect lower{{rect.min.x, middle.y}, rect.max};
    // Looks at y alone, so it means something only while the button is hovered or clicked. The
    // exact middle counts as lower.
    const bool in_upper = ui.input().pointer && ui.input().pointer->y < middle.y;

    ui.painter().box(rect, SPIN_FRAME);
    if (spin.hovered) {
        // Clipped to one point inside the box, so the highlight leaves the outline visible.
        ui.painter().fill_rect((in_upper ? upper : lower).clipped_to(rect.shrunk(1)),
                               SPIN_HOVER_FILL, 1);
    }
    ui.painter().line(lower.min, upper.max, {SPIN_FRAME.outline});
    spin_arrow(ui, upper.center(), 1);
    spin_arrow(ui, lower.center(), -1);
    if (!spin.clicked) return 0;
    return in_upper ? 1 : -1;
}

void timer_duration_field(Ui& ui, std::string_view name, int& value, int largest, double speed,
                          std::string_view suffix) {
    number_field(ui, name, value,
                 {.max = 1.0 * largest, .speed = speed, .suffix = suffix, .width = NUMBER_SIZE.x});
    // The clamp stops at the ends, with no carry into the next field: 59 + 1 stays 59 and 0 - 1
    // stays 0.
    value = std::clamp(value + spin_button(ui), 0, largest);
}

void timer_duration_row(CountdownTimer& timer, Ui& ui) {
    // Tight gaps let the row fit: a field and its arrows take 52 + 2 + 16 = 70 points, so three
    // pairs take 210 of the 226.
    ui.style().spacing.x = 2;
    ui.style().button_padding.y = 0;
    ui.style().min_widget_height = NUMBER_SIZE.y;
    timer_duration_field(ui, "hours", timer.hours, 99, 0.1, " h");
    ui.space(4);
    timer_duration_field(ui, "minutes", timer.minutes, 59, 0.2, " m");
    ui.space(4);
    timer_duration_field(ui, "seconds", timer.seconds, 59, 0.3, " s");
}

void timer_quick_buttons(CountdownTimer& timer, Ui& ui) {
    ui.style().spacing.x = 6;
    for (const int minutes : {1, 5, 10, 15, 30, 60}) {
        if (!button(ui, minutes == 1 ? "1 min" : std::to_string(minutes)).clicked) continue;
        // 60 becomes 1 h 0 m, as the minutes field ends at 59.
        timer.hours = minutes / 60;
        timer.minutes = minutes % 60;
        timer.seconds = 0;
    }
}

void timer_sound_row(App& app, Ui& ui) {
    text_field(ui, "timer sound", app.events.timer.sound,
               {.width = 130, .hint = "Sound file (beeps if empty)"});
    browse_button(app, ui, BrowseTarget::TimerSound);
}

void timer_buttons_ui(App& app, Ui& ui, std::int64_t now) {
    CountdownTimer& timer = app.events.timer;
    // A copy, so a click that changes the state doesn't bring out a second button in the same
    // frame: after Start, Pause first shows in the next one.
    const TimerState state = timer.state;
    const auto offered = [&](TimerState when, std::string_view caption) {
        return state == when && button(ui, caption, {.min_size = RUN_BUTTON_SIZE}).clicked;
    };
    if (offered(TimerState::Idle, "Start")) {
        if (const Result<void> started = start_countdown(timer, now); !started)
            push_error_alert(app, started.error());
    }
    if (offered(TimerState::Running, "Pause")) pause_countdown(timer, now);
    if (offered(TimerState::Paused, "Resume")) resume_countdown(timer, now);

    const gui::ButtonOptions reset{.min_size = RUN_BUTTON_SIZE,
                                   .enabled = state != TimerState::Idle};
    if (button(ui, "Reset", reset).clicked) timer.state = TimerState::Idle;

    const gui::ButtonOptions test{.min_size = TEST_BUTTON_SIZE,
                                  .tooltip = "Play the alert sound now"};
    // Unlike at the end of a countdown, a file that fails gives an alert here and no beeps, so the
    // user learns of it.
    if (button(ui, "Test", test).clicked && !play_timer_sound(app))
        push_error_alert(app, "The sound file could not be played.");
}

void timer_display(const CountdownTimer& timer, Ui& ui, std::int64_t now) {
    const bool running = timer.state == TimerState::Running;
    label(ui, time_left_text(timer, now),
          {.size = DIGITS_SIZE,
           .color = running ? RUNNING_DIGITS : RESTING_DIGITS,
           .family = gui::Family::monospace});
    // The bar's room stays while it is away, or the buttons below would jump at Start.
    if (timer.state == TimerState::Idle) {
        ui.allocate({TIMER_WIDTH, BAR_HEIGHT});
        return;
    }
    // The share still to go, so the bar shrinks: 30,000 ms left of 120,000 gives 0.25.
    const float left =
        static_cast<float>(time_left_ms(timer, now)) / static_cast<float>(timer.total_ms);
    progress_bar(ui, left, {}, TIMER_WIDTH, BAR_HEIGHT);
}

void countdown_timer_ui(App& app, Ui& ui) {
    CountdownTimer& timer = app.events.timer;
    const std::int64_t now = app.host.unix_millis();
    ui.style().spacing = {8, 8};
    label(ui, "Countdown Timer", gui::strong(16));
    ui.column([&] { timer_display(timer, ui, now); });
    ui.enabled(timer.state == TimerState::Idle, [&] {
        ui.row([&] { timer_duration_row(timer, ui); });
        ui.wrapping_row([&] { timer_quick_buttons(timer, ui); });
    });
    // Message and sound stay editable while the timer runs, since countdown_expiry_step reads them
    // only at the end.
    text_field(ui, "timer message", timer.message,
               {.width = TIMER_WIDTH, .hint = "Message when time is up"});
    checkbox(ui, timer.audible, "Audible alert");
    ui.enabled(timer.audible, [&] { ui.row([&] { timer_sound_row(app, ui); }); });
    ui.row([&] { timer_buttons_ui(app, ui, now); });
}

}  // namespace

void timer_frame_ui(App& app, Ui& ui) {
    ui.frame(EVENTS_BOX_FRAME, [&] {
        ui.sized({TIMER_WIDTH, 0}, gui::Flow::down, [&] { countdown_timer_ui(app, ui); });
    });
}

}  // namespace kestil
