#include "app/events/alerts.h"

#include "app/window_routines.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr Vec2 ALERT_SIZE{380, 150};
constexpr gui::Frame ALERT_FRAME{.margin = gui::Margin::all(18)};
constexpr gui::TextStyle MESSAGE_STYLE{.size = 16};
constexpr Vec2 OK_SIZE{96, 30};

// True when OK was clicked. A message too long for the window scrolls, and OK stays in reach.
bool alert_body(Ui& ui, const AlertPopup& alert) {
    ui.style().spacing.y = 12;
    ui.space(4);
    const float height = ui.available().height() - ui.style().spacing.y - OK_SIZE.y;
    ui.scroll_area("alert message", {.height = height},
                   [&] { label(ui, alert.text, MESSAGE_STYLE); });
    bool ok = false;
    ui.group(gui::Flow::down_centred,
             [&] { ok = button(ui, "OK", {.min_size = OK_SIZE}).clicked; });
    return ok;
}

// True when the user closed it.
bool alert_viewport_ui(Ui& ui, const AlertPopup& alert) {
    bool ok = false;
    ui.panel(ui.window().client_rect(), ALERT_FRAME, [&] { ok = alert_body(ui, alert); });
    paint_window_border(ui.window());
    return ok || ui.window().close_requested();
}

gui::WindowOptions alert_options(const AlertPopup& alert, Vec2 monitor) {
    const Vec2 spare = monitor - ALERT_SIZE;
    // Only a new window is placed: another monitor or zoom must not move those on the screen.
    return {.traits = {.title = alert.title,
                       .resizable = false,
                       .always_on_top = true,
                       .software_drawn = true},
            .outer_position =
                alert.shown ? std::nullopt : std::optional(Vec2{spare.x / 2, spare.y / 3}),
            .inner_size = ALERT_SIZE};
}

}  // namespace

void push_alert(EventsState& state, std::string title, std::string text, int seconds, double now) {
    state.alerts.push_back({.id = ++state.last_alert_id,
                            .title = std::move(title),
                            .text = std::move(text),
                            .close_at = seconds > 0 ? std::optional(now + seconds) : std::nullopt});
}

void push_error_alert(App& app, std::string text) {
    push_alert(app.events, "Kestil - Error", std::move(text), 0, app.frame_time);
}

void alert_windows_step(App& app, gui::Context& context) {
    const Vec2 monitor = monitor_size(context);
    for (AlertPopup& alert : std::exchange(app.events.alerts, {})) {
        bool closed = alert.close_at && app.frame_time >= *alert.close_at;
        context.show_window(gui::Id("alert").with(alert.id), alert_options(alert, monitor),
                            [&](Ui& ui) {
                                alert.shown = true;
                                closed = alert_viewport_ui(ui, alert) || closed;
                            });
        if (!closed) app.events.alerts.push_back(std::move(alert));
    }
}

}  // namespace kestil
