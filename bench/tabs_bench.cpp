/*
 * Times idle frames of the Notebook, Help and Settings tabs, and a keystroke in a notebook full of
 * long notes. The keystrokes all go into the same note, with nothing undone between iterations.
 */
#include <fmt/core.h>

#include "core/notes/notes.h"
#include "frames.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

// Twenty notes of 100,000 characters in 1,000 runs, with the caret in the first.
void start_with_long_notes(AppScreen& screen) {
    // Grows in pieces of ten bytes; the first line ends at 460 bytes, and each later newline comes
    // 500 after the last.
    std::string text;
    while (text.size() < 100'000) text += text.size() % 500 == 450 ? "last line\n" : "some word ";
    Note note = new_note("Note", text);
    for (std::size_t i = 0; i < note.attrs.size(); ++i) {
        // 24 is the least common multiple of 8, 6 and 4, so 24 different combinations pass before
        // one repeats: character 1,234 is in run 12 and gets {4, 0, 0}.
        const auto run = static_cast<std::uint8_t>(i / 100 % 24);
        note.attrs[i] = {std::uint8_t(run % 8), std::uint8_t(run % 6), std::uint8_t(run % 4)};
    }
    Store store = AppScreen::quiet_store();
    store.notebook.assign(MAX_NOTES, note);
    screen.start(store);
    screen.click("note editor");
}

void notebook_frame(benchmark::State& state) {
    AppScreen screen;
    start_with_long_notes(screen);
    measure_frames(state, screen);
}
BENCHMARK(notebook_frame)->Name("Notebook, idle (at most 2 ms)")->Unit(benchmark::kMillisecond);

// All the frames that one key causes.
void notebook_keystroke(benchmark::State& state) {
    AppScreen screen;
    start_with_long_notes(screen);
    // Turned off only after the click on the editor, since clicks need the captions.
    screen.display.keeps_captions = false;
    for ([[maybe_unused]] auto iteration : state) screen.type("x");
}
BENCHMARK(notebook_keystroke)
    ->Name("Notebook, keystroke (at most 8 ms)")
    ->Unit(benchmark::kMillisecond);

void tab_frame(benchmark::State& state, const char* tab) {
    AppScreen screen;
    screen.start_on(tab);
    measure_frames(state, screen);
}
BENCHMARK_CAPTURE(tab_frame, help, "Help")
    ->Name("Help (at most 1 ms)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tab_frame, settings, "Settings")
    ->Name("Settings (at most 1 ms)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
