// A monkey at the controls. Whatever it does, nothing may crash, assert or trip a sanitizer, and
// what is saved must load again.
#include <random>

#include <gtest/gtest.h>

#include "core/notes/notes.h"
#include "platform/files.h"
#include "support/screen/app_screen.h"
#include "support/test_paths.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

constexpr int RUNS = 10;
// Counted in frames, not actions, so an action that draws nothing uses up none of the run.
constexpr int FRAMES_PER_RUN = 10'000;

// All choices come from one seeded generator, so a failing seed can be run again with the same
// stream of numbers.
class Monkey {
public:
    explicit Monkey(unsigned seed) : random_(seed) {
        std::string controls =
            *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "plugins/every_control.json");
        std::erase(controls, '\n');
        screen.write_data("Plugins/test/plugin.json", test_plugin_manifest());
        screen.write_data("Plugins/test/script.txt", controls + "\n");
        const Path document = screen.home.write("Desktop/folder/a.lnk", "text");

        Store store;
        // The last item is blank on purpose, so that clicks also meet an empty entry. Both pads
        // hold the same three items.
        const std::vector<Item> items{
            {"Web", "https://example.com/", "", "", 3}, {"File", document.text()}, {}};
        store.pads = {{"Docked", items, Vec2{930, 0}},
                      {"Floating", items, Vec2{1400, 560}, Vec2{400, 300}, true}};
        store.notebook = {new_note("One", "Some text\nin two lines 😀"), new_note("Two", "")};
        store.plugins_enabled = {"test"};
        // Seeds 0, 3, 6 and 9 run at a scale of 1.5, the others at 1.
        screen.display.scale = seed % 3 == 0 ? 1.5F : 1;
        screen.start(store).pads.open_pads.insert("Docked");
    }

    // Out of 100: 55 clicks, 7 drags, 4 wheel turns, 24 keys, 4 hotkeys, 3 jumps in time and 3
    // disturbed windows. The bounds are cumulative, so changing one also changes its neighbour's
    // share.
    void act() {
        const std::size_t choice = below(100);
        if (choice < 55) {
            click();
        } else if (choice < 62) {
            screen.drag(target(), target());
        } else if (choice < 66) {
            screen.wheel(static_cast<float>(below(21)) - 10);
        } else if (choice < 90) {
            press_a_key();
        } else if (choice < 94) {
            screen.hotkey(BUILTIN_HOTKEYS[below(BUILTIN_HOTKEYS.size())].key);
        } else if (choice < 97) {
            screen.advance(static_cast<double>(below(100)));
        } else {
            disturb_a_window();
        }
        keep_in_bounds();
    }

    AppScreen screen;

private:
    // The limit must not be zero, so callers check for an empty list first.
    std::size_t below(std::size_t limit) { return random_() % limit; }
    MemoryWindow& any_window() {
        const auto& windows = screen.display.windows;
        // Half the picks go straight to the first window, and the other half may land on it too.
        // With four windows it gets 5 in 8.
        return *windows[below(2) == 0 ? 0 : below(windows.size())];
    }

    // Mostly something with a caption, since that is where the controls are.
    Vec2 target() {
        const MemoryWindow& window = any_window();
        Rect area = window.inner;
        if (!window.captions.empty() && below(8) != 0) {
            // Caption areas are relative to the window's inner corner and have to be moved to
            // screen coordinates.
            area = window.captions[below(window.captions.size())].area.moved(window.inner.min);
        }
        // Runs from 0 to 0.999, so the point never reaches the far edge: in an area 200 wide it
        // lies at most 199.8 in.
        const auto share = [&] { return static_cast<float>(below(1000)) / 1000; };
        return area.min + Vec2{area.width() * share(), area.height() * share()};
    }

    void click() {
        const std::size_t kind = below(10);
        if (kind == 0) return screen.right_click_at(target());
        if (kind == 1) return screen.double_click_at(target());
        screen.click_at(target(), {.ctrl = below(8) == 0, .shift = below(8) == 0});
    }

    void press_a_key() {
        using namespace std::string_view_literals;
        // The sv suffix keeps the null byte as a text of length one; from a plain literal the view
        // would be empty. "-1e999" is beyond the range of a double.
        constexpr std::string_view TEXTS[] = {"a",  "7",      " ",    "-1e999",
                                              "é😀", "##%s%n", "\0"sv, "https://x/"};
        if (screen.display.focused == nullptr) return;
        if (below(2) == 0) return screen.type(TEXTS[below(std::size(TEXTS))]);
        // Adding one lets z itself be drawn.
        const auto key = static_cast<gui::Key>(below(static_cast<std::size_t>(gui::Key::z) + 1));
        // Letter keys always carry Ctrl, as plain letters arrive through type above.
        screen.key(key, {.ctrl = key >= gui::Key::a || below(4) == 0, .shift = below(4) == 0});
    }

    void disturb_a_window() {
        MemoryWindow& window = any_window();
        if (below(2) == 0) window.events.emplace_back(gui::CloseRequested{});
        const bool tiny = below(4) == 0;
        // A tiny window is 1 to 300 on each side, any other 701 to 1000 by 501 to 800. Neither
        // side is ever zero.
        window.set_inner_size({static_cast<float>(1 + below(300) + (tiny ? 0 : 700)),
                               static_cast<float>(1 + below(300) + (tiny ? 0 : 500))});
        screen.settle();
    }

    // It may neither back up the machine's own files nor lock itself out for long.
    void keep_in_bounds() {
        App& app = *screen.app;
        const Path desktop = screen.home / "Desktop";
        if (!Path(app.backup.browser.folder).starts_with(desktop))
            app.backup.browser = browse_folder(desktop.text());
        // A hidden panel comes back after about 20 actions on average, so a run is not spent
        // without it.
        if (below(20) == 0) app.show_panel = true;
    }

    std::mt19937 random_;
};

class RandomInput : public testing::TestWithParam<int> {};

TEST_P(RandomInput, IsSurvived) {
    Monkey monkey(static_cast<unsigned>(GetParam()));
    while (monkey.screen.frames < FRAMES_PER_RUN) monkey.act();
    // Copied before exit, to compare what the app held at the end with what the file gives back.
    const std::vector<Pad> pads = monkey.screen.app->store.pads;
    monkey.screen.exit();
    EXPECT_EQ(monkey.screen.saved_store().pads, pads);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, testing::Range(0, RUNS));

}  // namespace
}  // namespace kestil
