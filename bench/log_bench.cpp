#include <fmt/core.h>

#include "frames.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

void log_tab_frame(benchmark::State& state) {
    AppScreen screen;
    App& app = screen.start_on("Log");
    while (app.log.lines.size() < 6000) {
        app.log.lines.push_back(fmt::format("{}  News: could not open https://example.com/story/{}",
                                            log_timestamp(), app.log.lines.size()));
    }
    measure_frames(state, screen);
}
BENCHMARK(log_tab_frame)->Name("Log tab, 6000 lines (at most 2 ms)")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
