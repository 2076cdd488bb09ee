#include "app/events/alerts.h"

#include <span>

#include <fmt/core.h>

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
                alert.shown ? std::nullopt
                            : std::optional(alert.place.value_or(Vec2{spare.x / 2, spare.y / 3})),
            .inner_size = ALERT_SIZE,
            .rank = IN_FRONT_OF_ALL};
}

}  // namespace

void push_alert(EventsState& state, std::string title, std::string text, int seconds, double now) {
    state.alerts.push_back({.id = ++state.last_alert_id,
                            .title = std::move(title),
                            .text = std::move(text),
                            .close_at = seconds > 0 ? std::optional(now + seconds) : std::nullopt});
}

void push_event_alert(EventsState& state, std::size_t event, std::string title, std::string text,
                      int seconds, double now) {
    std::optional<Vec2> place;
    std::erase_if(state.alerts, [&](const AlertPopup& alert) {
        if (alert.event != event) return false;
        place = alert.place;
        return true;
    });
    push_alert(state, std::move(title), std::move(text), seconds, now);
    state.alerts.back().event = event;
    state.alerts.back().place = place;
}

void forget_event_alerts(EventsState& state, std::size_t removed) {
    for (AlertPopup& alert : state.alerts) {
        if (alert.event == removed) {
            alert.event.reset();
        } else if (alert.event > removed) {
            --*alert.event;
        }
    }
}

void push_error_alert(App& app, std::string text) {
    push_alert(app.events, "Kestil - Error", std::move(text), 0, app.frame_time);
}

void alert_windows_step(App& app, gui::Context& context) {
    std::vector<AlertPopup> alerts = std::exchange(app.events.alerts, {});
    if (alerts.size() > MOST_OPEN_ALERTS) {
        std::vector<std::string> lines;
        for (const AlertPopup& alert : std::span(alerts).subspan(MOST_OPEN_ALERTS))
            lines.push_back(fmt::format("{}: {}", alert.title, alert.text));
        log_push_each(app.log, lines);
        alerts.resize(MOST_OPEN_ALERTS);
    }
    const Vec2 monitor = monitor_size(context);
    for (AlertPopup& alert : alerts) {
        bool closed = alert.close_at && app.frame_time >= *alert.close_at;
        // The text of an alert never changes, and its window is redrawn only when stirred.
        const gui::ContentKey key = gui::Id(alert.title).with(alert.text).value();
        context.show_window(
            gui::Id("alert").with(alert.id), alert_options(alert, monitor),
            [&](Ui& ui) {
                alert.shown = true;
                if (is_on_screen(ui.window())) alert.place = ui.window().outer_rect().min;
                closed = alert_viewport_ui(ui, alert) || closed;
            },
            key);
        if (!closed) app.events.alerts.push_back(std::move(alert));
    }
}

}  // namespace kestil
