#include <functional>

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

// What a plugin that writes lines of standard error as long as it may leaves: the log's 8 MiB of
// lines of a mebibyte each.
void fill_log_with_flood(App& app) {
    constexpr std::size_t LINES = 8;
    constexpr std::size_t LINE_BYTES = (std::size_t{1} << 20) - 64;
    std::string text;
    while (text.size() < LINE_BYTES) text += fmt::format("word{} ", text.size() % 997);
    text.resize(LINE_BYTES);
    while (app.log.lines.size() < LINES) {
        app.log.lines.push_back(fmt::format("{}  [Flood] {}", log_timestamp(), text));
    }
}

void log_tab_frame(benchmark::State& state) {
    AppScreen screen;
    fill_log(screen.start_on("Log"));
    measure_frames(state, screen);
}
BENCHMARK(log_tab_frame)->Name("Log tab, 6000 lines (at most 2 ms)")->Unit(benchmark::kMillisecond);

// The slowest frame of coming back to the tab, with none of its lines measured yet. The captions
// are kept, for the clicks.
void log_tab_opened(benchmark::State& state, const std::function<void(App&)>& fill) {
    AppScreen screen;
    fill(screen.start_on("Help"));
    for ([[maybe_unused]] auto iteration : state) {
        screen.app->log_tab = {};
        screen.advance(1);
        screen.slowest_frame_seconds = 0;
        screen.click("Log");
        state.SetIterationTime(screen.slowest_frame_seconds);
        screen.click("Help");
    }
}
BENCHMARK_CAPTURE(log_tab_opened, lines, fill_log)
    ->Name("Log tab opened, 6000 lines (at most 2 ms)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(log_tab_opened, flood, fill_log_with_flood)
    ->Name("Log tab opened, 8 lines of 1 MiB (at most 16 ms)")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// As while the user drags the floating panel's edge: a new width in every frame.
void log_tab_resized(benchmark::State& state, const std::function<void(App&)>& fill) {
    constexpr float NARROWEST = 600;
    constexpr float WIDEST = 1200;
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    fill(screen.start_on("Log", store));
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
BENCHMARK_CAPTURE(log_tab_resized, lines, fill_log)
    ->Name("Log tab, 6000 lines, resized in every frame (at most 2 ms)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(log_tab_resized, flood, fill_log_with_flood)
    ->Name("Log tab, 8 lines of 1 MiB, resized in every frame (at most 16 ms)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
