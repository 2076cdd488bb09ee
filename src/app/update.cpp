// The frame driver: every step of a frame, in its fixed order.
#include <algorithm>
#include <array>

#include "app/app.h"
#include "app/backup/data_backup_steps.h"
#include "app/control_panel.h"
#include "app/events/alerts.h"
#include "app/events/browse.h"
#include "app/events/clock_window.h"
#include "app/events/event_list.h"
#include "app/events/scheduler.h"
#include "app/later_starts.h"
#include "app/pads/hotkey_steps.h"
#include "app/pads/pads_ui.h"
#include "app/pads/quick_ui.h"
#include "app/plugins/plugin_host.h"
#include "gui/context.h"
#include "gui/window.h"

namespace kestil {
namespace {

// The screen-edge gestures and the timers get no event to wake them, so frames keep coming.
constexpr double LONGEST_FRAME_GAP = 0.040;
constexpr double NOTES_SAVE_DELAY = 1.5;
constexpr double STORE_SAVE_DELAY = 1.0;
// A mouse that has not moved for this long is sampled in every other frame. Its first move is then
// seen a frame later at most, and the system keeps a press for the next sample.
constexpr double MOUSE_REST_SECONDS = 1.0;

float zoom_of(const Store& store) {
    constexpr float LARGE = 1.3F;
    constexpr std::array BY_SMALL_FONT{1.F, 0.9F, 0.8F};
    return store.large_font ? LARGE : BY_SMALL_FONT[std::min<std::size_t>(store.small_font, 2)];
}

// Gives the sample of the frame before.
std::optional<MousePoll> sample_mouse(App& app) {
    const bool resting = app.frame_time - app.mouse_active_at > MOUSE_REST_SECONDS;
    if (resting && !std::exchange(app.mouse_sample_passed_over, true)) return app.mouse_poll;
    app.mouse_sample_passed_over = false;

    const std::optional<MousePoll> previous = std::exchange(app.mouse_poll, app.host.poll_mouse());
    const std::optional<MousePoll>& now = app.mouse_poll;
    app.mouse_active =
        previous && now && (*previous != *now || now->primary_down || now->secondary_down);
    if (app.mouse_active) app.mouse_active_at = app.frame_time;
    return previous;
}

void stir_after_steps(App& app, gui::Context& context) {
    const std::uint64_t log_end = lines_pushed(app.log);
    const bool logged = std::exchange(app.log_end_seen, log_end) != log_end;
    if (std::exchange(app.unlogged_change, false) || logged) context.stir();
}

void run_delayed_saves(App& app) {
    take_in_store_writes(app);
    const auto save_if_due = [&](std::optional<double>& dirty_since, double delay) {
        if (!dirty_since || app.frame_time - *dirty_since <= delay) return;
        dirty_since.reset();
        save_store_later(app);
    };
    save_if_due(app.notes_dirty_since, NOTES_SAVE_DELAY);
    const bool dragging = app.mouse_poll && app.mouse_poll->primary_down;
    if (!dragging) save_if_due(app.store_dirty_since, STORE_SAVE_DELAY);
}

}  // namespace

void update(App& app, gui::Context& context) {
    context.set_zoom(zoom_of(app.store));
    context.request_frame_within(LONGEST_FRAME_GAP);
    app.frame_time = context.time();
    const std::optional<MousePoll> previous_mouse = sample_mouse(app);
    screen_edge_step(app, context, previous_mouse);
    hotkey_steps(app, context);
    later_starts_step(app);

    clock_window_step(app, context);
    load_events(app);
    collect_browsed_file(app);
    countdown_expiry_step(app);
    collect_event_backups(app);
    scheduler_step(app);
    poll_plugins(app);
    alert_windows_step(app, context);
    quick_launch_step(app, context);
    poll_data_backup(app);
    run_delayed_saves(app);
    stir_after_steps(app, context);

    place_control_panel(app, context.main_window());
    draw_control_panel(app, context);
    pad_windows_step(app, context);
    // Last, so that the save has all that the frame changed.
    if (context.main_window().close_requested() && !ready_to_exit(app))
        context.main_window().keep_open();
}

}  // namespace kestil
