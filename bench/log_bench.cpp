#include <fmt/core.h>

#include "frames.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

void fill_log(App& app) {
    while (app.log.lines.size() < 6000) {
        app.log.lines.push_back(fmt::format("{}  News: could not open https://example.com/story/{}",
                                            log_timestamp(), app.log.lines.size()));
    }
}

void log_tab_frame(benchmark::State& state) {
    AppScreen screen;
    fill_log(screen.start_on("Log"));
    measure_frames(state, screen);
}
BENCHMARK(log_tab_frame)->Name("Log tab, 6000 lines (at most 2 ms)")->Unit(benchmark::kMillisecond);

// As while the user drags the floating panel's edge: a new width in every frame.
void log_tab_resized(benchmark::State& state) {
    constexpr float NARROWEST = 600;
    constexpr float WIDEST = 1200;
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    fill_log(screen.start_on("Log", store));
    screen.settle();
    screen.display.keeps_captions = false;
    Rect& inner = screen.main_window().inner;
    float step = 1;
    for ([[maybe_unused]] auto iteration : state) {
        if (inner.width() + step > WIDEST || inner.width() + step < NARROWEST) step = -step;
        inner.max.x += step;
        screen.frame();
    }
}
BENCHMARK(log_tab_resized)
    ->Name("Log tab, 6000 lines, resized in every frame (at most 2 ms)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
