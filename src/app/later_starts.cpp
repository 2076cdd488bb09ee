/*
 * The listener only raises a shared counter and wakes the app; the frame step compares it with the
 * count last seen to show the panel.
 */
#include "app/later_starts.h"

#include <utility>

namespace kestil {

void listen_for_later_starts(App& app, platform::FirstInstance first) {
    std::move(first).listen([starts = app.later_starts, wake = app.wake] {
        starts->fetch_add(1);
        wake();
    });
}

void later_starts_step(App& app) {
    const std::uint64_t starts = app.later_starts->load();
    if (std::exchange(app.later_starts_seen, starts) == starts) return;
    app.show_panel = true;
}

}  // namespace kestil
