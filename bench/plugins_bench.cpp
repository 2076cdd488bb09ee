/*
 * Runs a test plugin inside the whole app: its manifest and script go into the data folder, the
 * app starts it, and its output waits in a queue for the frames. One benchmark times frames of a
 * screen that has settled; the floods time frames while output keeps coming, and record the
 * slowest and the memory; another lets the queue fill while no frame runs. Memory is read for the
 * whole process, so the counters are differences between two readings.
 */
#include <algorithm>
#include <fstream>

#include <fmt/core.h>

#include "frames.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "support/screen/app_screen.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

// A thousand rows, less one, of four controls each.
std::string largest_screen() {
    std::string rows;
    for (int i = 0; i < 999; ++i) {
        rows += fmt::format(R"({{"t":"row","children":[{{"t":"label","text":"Row {0}"}},)"
                            R"({{"t":"button","id":"b{0}","text":"Go"}},)"
                            R"({{"t":"checkbox","id":"c{0}","text":"On"}},)"
                            R"({{"t":"text","id":"t{0}","value":"{0}"}}]}},)",
                            i);
    }
    // Each row ends in a comma, so the list has to end in a value. The 999 rows with their four
    // controls each make 4,995, the vbox is one more, and four zeros bring the total to 5,000.
    return R"({"type":"ui","tree":{"t":"vbox","children":[)" + rows + "0,0,0,0]}}\n";
}

// Five thousand values in ten thousand bytes: small on the pipe, large once read.
std::string widest_small_screen() {
    std::string zeros = "0";
    // Starts at 1 because the first zero is already there: 4,999 zeros and the vbox make 5,000.
    for (int i = 1; i < 4999; ++i) zeros += ",0";
    return R"({"type":"ui","tree":{"t":"vbox","children":[)" + zeros + "]}}\n";
}

void start_plugin_tab(AppScreen& screen, std::string_view script, std::string_view mode) {
    // Both files have to be in place before start_on, since new_app scans the plugins folder and
    // starts the enabled plugins once.
    screen.write_data("Plugins/test/plugin.json", test_plugin_manifest(mode));
    screen.write_data("Plugins/test/script.txt", script);
    Store store = AppScreen::quiet_store();
    store.plugins_enabled = {"test"};
    screen.start_on("Test", store);
}

double resident_megabytes() {
    double total_pages = 0;
    double resident_pages = 0;
    // The first two numbers are total and resident pages. If the file cannot be opened both stay
    // 0, and so does the result.
    std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
    return resident_pages * 4096 / 1e6;
}

void plugin_screen_frame(benchmark::State& state) {
    AppScreen screen;
    start_plugin_tab(screen, largest_screen(), "");
    screen.run_until([&] { return screen.shows("Row 0"); });
    measure_frames(state, screen);
}
BENCHMARK(plugin_screen_frame)
    ->Name("Plugin, 5000 controls (at most 8 ms)")
    ->Unit(benchmark::kMillisecond);

// Frames come 8 ms apart, as they do at their quickest, so the plugin's queue is always full.
void plugin_flood(benchmark::State& state, const std::string& script) {
    AppScreen screen;
    const double memory_before = resident_megabytes();
    start_plugin_tab(screen, script, "flood");
    screen.display.keeps_captions = false;
    double slowest = 0;
    double memory_halfway = 0;
    benchmark::IterationCount frames = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // The pause stays out of the result: only the span around frame() is handed to
        // SetIterationTime.
        platform::sleep_millis(8);
        const double start = platform::steady_seconds();
        screen.frame();
        const double taken = platform::steady_seconds() - start;
        state.SetIterationTime(taken);
        slowest = std::max(slowest, taken);
        // With 600 iterations this is read at frame 300, so the growth counter leaves out the
        // memory taken while the flood gets going.
        if (++frames == state.max_iterations / 2) memory_halfway = resident_megabytes();
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["growth_MB_in_second_half"] = resident_megabytes() - memory_halfway;
    state.counters["MB_above_the_start"] = resident_megabytes() - memory_before;
}
// Frames that are held up, as by a long dialog of the system, leave the queue to fill.
void plugin_queue_memory(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        AppScreen screen;
        const double memory_before = resident_megabytes();
        start_plugin_tab(screen, widest_small_screen(), "flood");
        // This thread runs the frames, so they take nothing from the queue while it sleeps.
        platform::sleep_millis(3000);
        state.counters["MB_above_the_start"] = resident_megabytes() - memory_before;
    }
}
BENCHMARK(plugin_queue_memory)
    ->Name("Plugin, small screens of 5000 values queued for 3 s")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(plugin_flood, lines,
                  R"({"type":"log","text":"one more line"})"
                  "\n")
    ->Name("Plugin, flood of log lines (under 16 ms)")
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plugin_flood, small_screens, widest_small_screen())
    ->Name("Plugin, flood of small screens of 5000 values (under 16 ms)")
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plugin_flood, screens, largest_screen())
    ->Name("Plugin, flood of largest screens (under 16 ms)")
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
