/*
 * Times a frame of the Backup tab with 50,000 rows in its file browser; the rows go straight into
 * the browser's state, so none needs a file on disk.
 */
#include "frames.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

void file_browser_frame(benchmark::State& state) {
    AppScreen screen;
    App& app = screen.start_on("Backup");
    for (int i = 0; i < 50'000; ++i) {
        app.backup.browser.rows.push_back(
            {"file number " + std::to_string(i), BrowserRowKind::File});
    }
    screen.click("All");
    measure_frames(state, screen);
}
BENCHMARK(file_browser_frame)
    ->Name("Backup tab, 50,000 files (at most 2 ms)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
