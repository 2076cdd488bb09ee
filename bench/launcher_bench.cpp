/*
 * Times the launcher's core without a window: quick_search over a made-up set of pads, and the
 * hotkey state machine fed one key event or click per iteration. The pads are built before the
 * timed loop. A hotkey run carries one machine through all its iterations, so each event meets the
 * state that the ones before it left.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "core/launcher/hotkeys.h"
#include "core/launcher/quick.h"

namespace kestil {
namespace {

std::vector<Pad> five_thousand_icons() {
    constexpr const char* WORDS[] = {"Photo", "Editor",   "Mail", "Visual",
                                     "Café",  "Terminal", "Notes"};
    std::vector<Pad> pads;
    for (std::size_t i = 0; i < 5000; ++i) {
        // Also true at i = 0, so pads.back() below has a pad; 5,000 items make ten pads of 500,
        // "Pad 0" to "Pad 9".
        if (i % 500 == 0) pads.push_back({fmt::format("Pad {}", pads.size())});
        // The word pairs repeat after 49 items, and the number keeps the names apart: item 9 is
        // "Mail Editor 9".
        const std::string name = fmt::format("{} {} {}", WORDS[i % 7], WORDS[i / 7 % 7], i);
        pads.back().items.push_back({name, fmt::format(R"(C:\Program Files\{0}\{0}.exe)", name)});
    }
    return pads;
}

void search(benchmark::State& state, const char* query) {
    const std::vector<Pad> pads = five_thousand_icons();
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(quick_search(pads, query));
}
BENCHMARK_CAPTURE(search, all, "a")
    ->Name("quick_search, 5000 icons, all match (at most 2 ms)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, some, "edit ml")
    ->Name("quick_search, 5000 icons, two words (at most 2 ms)")
    ->Unit(benchmark::kMillisecond);

// Each iteration is one event of an endless Ctrl, Ctrl, N, X.
void key_event(benchmark::State& state) {
    constexpr std::uint32_t KEYS[] = {vk::LEFT_CTRL, vk::LEFT_CTRL, 'N', 'X'};
    HotkeyState machine{.hotkey_keys = hotkey_keys_of({})};
    std::size_t event = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // A press and a release for each key: event 5 is the release of N, at time 0.05.
        benchmark::DoNotOptimize(hotkey_on_key(machine, KEYS[event / 2 % 4], event % 2 == 0,
                                               0.01 * static_cast<double>(event)));
        ++event;
    }
}
BENCHMARK(key_event)->Name("hotkey_on_key (at most 1000 ns)");

// What the mouse hook does for a click: Ctrl is held, so each one breaks the tap.
void mouse_event(benchmark::State& state) {
    HotkeyState machine{.hotkey_keys = hotkey_keys_of({})};
    hotkey_on_key(machine, vk::LEFT_CTRL, true, 0);
    for ([[maybe_unused]] auto iteration : state) {
        hotkey_on_mouse(machine);
        benchmark::DoNotOptimize(machine.interrupted);
    }
}
BENCHMARK(mouse_event)->Name("hotkey_on_mouse");

}  // namespace
}  // namespace kestil
