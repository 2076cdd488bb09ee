#include <benchmark/benchmark.h>

#include "support/screen/week_of_use.h"

namespace kestil {
namespace {

constexpr int DAYS = 7;

// Its slowest frame; the frames that open the windows and fill the glyph atlas come before it.
void week_of_use(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
        WeekOfUse week;
        week.start();
        week.screen.slowest_frame_seconds = 0;
        for (int day = 0; day < DAYS; ++day) week.live_a_day();
        state.counters["slowest_ms"] = week.screen.slowest_frame_seconds * 1000;
    }
}
BENCHMARK(week_of_use)
    ->Name("A week of use: its slowest frame (at most 50 ms)")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kestil
