/*
 * Drives the pads, their menus and dialogs, Quick Launch and the hotkeys on a simulated desktop
 * with windows, pointer, keys and clock. A test changes the fixture's store, starts the app with
 * or without the docked pad open, and reads the outcome from window places, the log, the opened
 * addresses and the saved store. The lower edge of the docked pad tells its state: 10 is hidden,
 * 28 peeking and 500 open. Pointer positions are fixed numbers that rely on the places and sizes
 * set in the fixture, so those must change together.
 */
#include <gmock/gmock.h>

#include "app/assets.h"
#include "app/pads/quick_ui.h"
#include "platform/files.h"
#include "support/screen/app_screen.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using gui::Key;

// The last launch is set to the count itself, so among such items the one launched most is also
// the most recent.
Item web(std::string name, std::uint32_t launches = 0) {
    return {
        .name = name, .cmdline = "https://" + name, .launches = launches, .last_launch = launches};
}

// Joined without separators, so an order such as "BCA" is easy to compare; this reads well because
// the tests use one-letter names.
std::string names(const Pad& pad) {
    std::string text;
    for (const Item& item : pad.items) text += item.name;
    return text;
}

// "Left" is docked at x = 950; "Right" floats at (1500, 100).
class Pads : public testing::Test {
protected:
    Pads() {
        store.pads = {{"Left", {web("A"), web("B"), web("C")}, Vec2{950, 0}, Vec2{400, 500}},
                      {"Right", {web("X")}, Vec2{1500, 100}, Vec2{400, 500}, true}};
    }

    App& start() {
        screen.start(store);
        screen.advance(1);
        return *screen.app;
    }
    App& start_open() {
        // Marks the pad as open in the app's state, without the click or double click that a user
        // would need, and lets the windows settle.
        start().pads.open_pads.insert("Left");
        screen.settle();
        return *screen.app;
    }
    // Looks the window up by its title, so it works while a pad is called "Left" and not after a
    // rename.
    float bottom() { return screen.window("Left")->outer().max.y; }
    // A packaged program whose icon is its logo.
    std::string packaged(std::string_view name, std::string_view logo) {
        const std::string folder = "WindowsApps/" + std::string(name) + "/";
        screen.home.write(folder + "Assets/logo.png", logo);
        return screen.home.write(folder + "App.exe", "").text();
    }
    // Waits for the picture's answer; its width, or 0 when there is none.
    int icon_width(App& app, const std::string& path, int pixels) {
        // Two levels of "nothing": the optional stays empty while the answer is pending, and a
        // null texture inside it is the final answer that there is no picture.
        std::optional<gui::Texture> texture;
        screen.run_until([&] {
            texture = app.icon_cache.icon_texture_for_path(path, pixels, app.wake);
            return texture.has_value();
        });
        return *texture ? (*texture)->width : 0;
    }
    void pad_menu(std::string_view entry) {
        screen.right_click("Left");
        screen.click(entry);
    }

    AppScreen screen;
    Store store = AppScreen::quiet_store();
};

TEST_F(Pads, ADockedPadHidesPeeksOpensAndClosesByItself) {
    store.auto_close = true;
    start();
    EXPECT_EQ(screen.window("Left")->outer(), Rect::at({950, -490}, {400, 500}));
    // The pad spans x = 950 to 1350, so 1400 lies beside it; the peek comes from the second move,
    // and it lasts while the pointer rests there.
    screen.move_to({1400, 3});
    screen.move_to({1000, 20});
    screen.advance(5);
    EXPECT_EQ(bottom(), 28);
    EXPECT_EQ(screen.pixel({1000, 20}), gui::rgb(255, 255, 0));

    screen.click("Left");
    EXPECT_EQ(bottom(), 500);
    screen.advance(50);
    // Moving over the pad restarts its minute: 50 more seconds leave it open, and another 11 make
    // 61 and close it.
    screen.move_to({1000, 300});
    screen.advance(50);
    EXPECT_EQ(bottom(), 500);
    screen.advance(11);
    EXPECT_EQ(bottom(), 10);
    EXPECT_TRUE(screen.logged("Pad closed after 1 minute of no use: Left"));
}

TEST_F(Pads, TheScreensEdgesToggleThemAndThePanel) {
    App& app = start();
    screen.double_click_at({1000, 2});
    EXPECT_EQ(bottom(), 500);
    screen.right_click_at({1400, 2});
    EXPECT_EQ(bottom(), 500) << "beside the pad";
    // Inside the pad's width, the right click closes it. The edge stays at 28 and not 10 because
    // the pointer is still there, so it peeks. The click must not open the pad's menu as well.
    screen.right_click_at({1300, 2});
    EXPECT_EQ(bottom(), 28);
    EXPECT_FALSE(screen.shows("Hide Pad"));
    screen.right_click_at({2, 900});
    EXPECT_FALSE(app.show_panel);
}

TEST_F(Pads, FloatDockRenameAndDelete) {
    App& app = start_open();
    pad_menu("Toggle Pad Docking");
    EXPECT_EQ(screen.window("Left")->inner.min, (Vec2{950, 60}));
    // Closing the window of a floating pad does not remove the pad: it goes back to the dock,
    // still open.
    screen.window("Left")->events.emplace_back(gui::CloseRequested{});
    screen.advance(1);
    screen.frame();
    EXPECT_EQ(bottom(), 500);

    pad_menu("Rename Pad");
    // The typed name replaces the old one and is trimmed, so this clashes with the other pad. Case
    // counts, so "right" is accepted further down.
    screen.type(" Right ");
    screen.click("OK");
    EXPECT_TRUE(screen.logged("That Pad name is already in use.") &&
                app.current_tab == TabKind::Log);
    pad_menu("Rename Pad");
    screen.type("right");
    screen.key(Key::enter);
    EXPECT_EQ(screen.window("right")->outer().min, (Vec2{950, 0}));

    screen.right_click("right");
    screen.click("Delete Pad");
    screen.click("OK");
    EXPECT_EQ(screen.saved_store().pads.size(), 1U);
    EXPECT_EQ(screen.window("right"), nullptr);
}

TEST_F(Pads, ThePadMenuTogglesSortsHidesAndOpensThemAll) {
    store.pads[0].items = {web("b"), web("C"), web("a")};
    App& app = start_open();
    pad_menu("Toggle Control Panel");
    EXPECT_FALSE(app.show_panel);
    // The sort ignores case; by character codes the capital C would come first.
    pad_menu("Sort Icons");
    screen.click("A to Z");
    EXPECT_EQ(names(screen.saved_store().pads[0]), "abC");

    pad_menu("All Pads");
    screen.click("Close");
    EXPECT_EQ(bottom(), 10);
    pad_menu("All Pads");
    screen.click("Open");
    EXPECT_THAT(app.pads.open_pads, testing::ElementsAre("Left", "Right"));
    // Hiding a floating pad docks it and closes it there. The other pad, opened by the same menu,
    // must stay open.
    screen.right_click("Right");
    screen.click("Hide Pad");
    screen.advance(1);
    EXPECT_FALSE(screen.saved_store().pads[1].floating);
    EXPECT_EQ(screen.window("Right")->outer().max.y, 10);
    EXPECT_EQ(bottom(), 500);

    pad_menu("Quick Launch...");
    EXPECT_NE(screen.window("Kestil Quick Launch"), nullptr);
}

TEST_F(Pads, CopyToDesktopKeepsAnotherFileOfThatName) {
    const Path shortcut = screen.home.write("Tools/Tool.lnk", "a shortcut");
    screen.home.write("Desktop/Tool.lnk", "another");
    store.pads[0].items.push_back({"Tool", shortcut.text()});
    start_open();
    // The first copy finds a different file under the name and becomes "Tool (2).lnk". The second
    // finds its own content there already, so no third file is made.
    for (int copy = 0; copy < 2; ++copy) {
        screen.right_click("Tool");
        screen.click("Copy to Desktop");
    }
    EXPECT_EQ(screen.home.read("Desktop/Tool.lnk") + screen.home.read("Desktop/Tool (2).lnk"),
              "anothera shortcut");
    EXPECT_FALSE(screen.home.has("Desktop/Tool (3).lnk"));
    EXPECT_TRUE(
        screen.logged("Copy to Desktop: another Tool.lnk is on the Desktop, so this one is Tool "
                      "(2).lnk"));
}

TEST_F(Pads, DeletingOneLeavesTheNextWhereItIs) {
    start_open();
    pad_menu("Delete Pad");
    screen.click("OK");
    // The floating pad moves from index 1 to 0. It must not take over the place or size of the
    // deleted one, neither on the screen nor in the saved store.
    screen.advance(2);
    EXPECT_EQ(screen.window("Right")->inner, Rect::at({1500, 100}, {400, 500}));
    EXPECT_EQ(screen.saved_store().pads.at(0).size, (Vec2{400, 500}));
}

TEST_F(Pads, IconsAreDraggedWithinAndBetweenThem) {
    // A copy of B on the other pad, so that dragging B there is refused.
    store.pads[1].items.push_back(web("B"));
    const auto& pads = start_open().store.pads;
    // The icons stand 80 points apart, the first at x = 990 and the second at 1070. Dropped past
    // the last one, A goes to the end.
    screen.drag({990, 20}, {1180, 30});
    EXPECT_EQ(names(pads[0]), "BCA");
    screen.drag({990, 20}, {1510, 130});
    EXPECT_TRUE(screen.logged("That icon is already on the other pad."));
    // Dropped on the bare desktop, C stays where it was, so the same drag can start again from the
    // same spot. Let go over X, it is put before it.
    screen.drag({1070, 20}, {1400, 900});
    screen.drag({1070, 20}, {1510, 130});
    EXPECT_EQ(names(screen.saved_store().pads[1]), "CXB");
    EXPECT_TRUE(screen.logged("Moved \"C\" from Left to Right"));
}

TEST_F(Pads, ADragEndsWithItsReleaseWhenItsPadHasClosedMeanwhile) {
    store.auto_close = true;
    App& app = start_open();
    screen.move_to({990, 20});
    screen.press();
    screen.move_to({1100, 300});
    screen.move_to({1200, 800});
    EXPECT_TRUE(app.pads.icon_drag);
    EXPECT_EQ(screen.display.cursor, gui::Cursor::grabbing);
    // Holding an icon still does not count as use, so the pad closes under the drag.
    screen.advance(61);
    ASSERT_EQ(bottom(), 10);
    // The release has to end the drag even though the pad it began on is closed; otherwise the
    // grabbing cursor would stay.
    screen.release();
    EXPECT_FALSE(app.pads.icon_drag);
    EXPECT_EQ(screen.display.cursor, gui::Cursor::arrow);
    EXPECT_EQ(names(screen.saved_store().pads[0]), "ABC");
}

TEST_F(Pads, ALaunchCountsOnEveryCopyAndTucksThePadAway) {
    // The copy's count is the largest that 32 bits can hold. One more would wrap to 0 and lose it,
    // so it has to stay as it is.
    store.pads[1].items = {web("A", 4294967295), {"Gone", "/no/such/file"}};
    App& app = start_open();
    // With Shift held, a launch leaves the pad open; the same double click without it closes the
    // pad.
    screen.keys_down = {vk::SHIFT};
    screen.double_click_at({990, 30});
    EXPECT_EQ(bottom(), 500);
    screen.keys_down.clear();
    screen.double_click_at({990, 30});
    EXPECT_EQ(bottom(), 10);
    EXPECT_EQ(screen.opened.size(), 2U);
    EXPECT_EQ(screen.saved_store().pads[0].items[0].launches, 2U);
    EXPECT_EQ(screen.saved_store().pads[1].items[0].launches, 4294967295);

    // A failed launch has to bring the hidden panel back on its Log tab, or the user would see
    // nothing happen.
    app.show_panel = false;
    screen.right_click("Gone");
    screen.click("Run");
    EXPECT_TRUE(app.show_panel && app.current_tab == TabKind::Log);
    EXPECT_TRUE(screen.logged("Launch Error on App: /no/such/file == Error: File Not Found"));
}

TEST_F(Pads, AnIconsDialogActsOnlyOnTheIconItWasOpenedFor) {
    const Pad& pad = start_open().store.pads[0];
    screen.right_click("A");
    screen.click("Edit");
    screen.fill("icon command", "/new/place.txt");
    screen.fill("icon hotkey", "b");
    screen.click("OK");
    // The start folder follows from the new command. The hotkey was refused, yet the rest of the
    // dialog is still applied.
    EXPECT_EQ(pad.items[0], (Item{"A", "/new/place.txt", "/new"}));
    EXPECT_TRUE(screen.logged("Hotkey \"b\" is not available."));

    // The dialog owns the pointer in its own window, but icons can still come from another pad.
    screen.right_click("A");
    screen.click("Delete");
    // X takes the first place, where A stood when the dialog was opened. A dialog that remembered
    // the place would delete X; this one finds that its icon has moved and deletes nothing.
    screen.drag({1510, 130}, {955, 20});
    screen.click("OK");
    EXPECT_EQ(names(pad), "XABC");
    screen.right_click("A");
    screen.click("Delete");
    screen.click("OK");
    EXPECT_EQ(names(pad), "XBC");
}

// The pad covers the right of the docked panel, and both stay on top: the pointer entering the
// panel brings it forward, as clicking it does.
TEST_F(Pads, AnOpenDockedPadStaysInFrontOfThePanelAfterItsDialog) {
    store.pads[0].pos = Vec2{600, 0};
    start_open();
    const Vec2 overlap{650, 300};
    for (const char* answer : {"OK", "Cancel"}) {
        screen.right_click("B");
        screen.click("Edit");
        screen.click(answer);
        screen.advance(1);
        // The point (300, 600) is over the panel alone, as the pad begins at x = 600, while (650,
        // 300) is over both. Whichever window is found there is the one in front.
        screen.move_to({300, 600});
        EXPECT_EQ(screen.display.window_at(overlap), screen.window("Left")) << answer;
    }
    screen.click_at({300, 600});
    EXPECT_EQ(screen.display.window_at(overlap), screen.window("Left"));
}

// The icons A and B lie above the dialog.
TEST_F(Pads, WhatLiesBehindADialogNeitherHoversNorTakesClicks) {
    const App& app = start_open();
    const Rect caption = screen.find("B");
    const Vec2 icon{caption.center().x, caption.min.y - 20};
    const Vec2 beside_icon{caption.center().x - 30, icon.y};
    // Either sign is enough: the tip with the address, or a colour beside the icon that is not the
    // pad's plain grey.
    const auto hovered = [&] {
        screen.move_to(icon);
        screen.advance(1);
        return screen.shows("https://B") || screen.pixel(beside_icon) != gui::rgb(160, 160, 160);
    };
    // Shows that a hover can be noticed at all; without it the check behind the dialog would prove
    // nothing.
    ASSERT_TRUE(hovered());
    screen.right_click("A");
    screen.click("Edit");
    EXPECT_FALSE(hovered());
    // Neither click may get past the dialog: no launch, no pad menu, and the dialog itself stays.
    screen.double_click_at(icon);
    screen.right_click("Left");
    EXPECT_TRUE(screen.opened.empty());
    EXPECT_FALSE(screen.shows("Sort Icons"));
    EXPECT_TRUE(screen.shows("Name"));

    screen.click("Cancel");
    EXPECT_TRUE(hovered());
    EXPECT_EQ(app.store.pads[0].items[1].launches, 0U);
}

// Low on the monitor, the grown window is moved up to stay on it.
TEST_F(Pads, ALowPadGrowsForItsDialogAndReturnsAfterwards) {
    store.pads[1].pos = Vec2{1500, 700};
    store.pads[1].size = Vec2{400, 300};
    start();
    screen.right_click("X");
    screen.click("Edit");
    screen.advance(2);
    EXPECT_TRUE(screen.shows("OK") && screen.shows("Cancel"));
    const Rect grown = screen.window("Right")->outer();
    EXPECT_GT(grown.height(), 300);
    // Clipping to the monitor changes nothing just when the whole window lies on it.
    EXPECT_EQ(grown.clipped_to(Rect::at({}, screen.display.monitor_size)), grown);
    const auto saved_place = [&] {
        const Pad saved = screen.saved_store().pads.at(1);
        return Rect::at(saved.pos.value(), saved.size.value());
    };
    // The larger window is temporary. The saved place has to remain the user's own, as it would
    // otherwise come back at the next start.
    EXPECT_EQ(saved_place(), Rect::at({1500, 700}, {400, 300}));

    screen.click("Cancel");
    screen.advance(2);
    EXPECT_EQ(screen.window("Right")->inner, Rect::at({1500, 700}, {400, 300}));
    EXPECT_EQ(saved_place(), Rect::at({1500, 700}, {400, 300}));
}

// At 150% the monitor is 1280 points wide, and places stored at 100% can lie beyond it.
TEST_F(Pads, PadsAreKeptOnTheirMonitorAtAnyScale) {
    screen.display.scale = 1.5F;
    store.pads[1].pos = Vec2{1000, 100};
    start_open();
    screen.advance(2);
    const Rect monitor = Rect::at({}, screen.display.monitor_size);
    for (const char* title : {"Left", "Right"}) {
        const Rect outer = screen.window(title)->outer();
        EXPECT_EQ(outer.clipped_to(monitor), outer) << title;
    }
    const std::vector<Pad> saved = screen.saved_store().pads;
    // A right edge at 950 + 400 = 1350 is beyond 1280, so the pad is moved to 1280 - 400 = 880.
    EXPECT_EQ(saved.at(0).pos->x, 880);
    EXPECT_LE(saved.at(1).pos->x + 400, 1280);
}

// At a scale other than 1, so that points taken for pixels would show; the pad lies wholly on the
// monitor, so that its place is known before it opens.
TEST_F(Pads, ADockedPadAndQuickLaunchOpenWhereTheyStay) {
    screen.display.scale = 1.5F;
    store.pads[0].pos = Vec2{500, 0};
    App& app = start();
    toggle_quick_launch(app.quick);
    screen.settle();
    for (const char* title : {"Left", "Kestil Quick Launch"}) {
        const MemoryWindow& window = *screen.window(title);
        // The place given when the window was created has to equal the final one; a difference
        // would show as a jump on opening.
        EXPECT_EQ(window.first_place.inner_corner, window.inner.min) << title;
        EXPECT_EQ(window.first_place.inner_size, window.inner.size()) << title;
    }
}

// Drawn at 32 points and 130%, an icon takes 42 pixels. A larger picture is made that small, and a
// smaller one is left as it is.
TEST_F(Pads, AnIconsPictureIsMadeSmallerForTheSizeItIsDrawnAt) {
    const Result<std::string> flag =
        platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures" / "flag.png");
    ASSERT_TRUE(flag);
    const std::string large = packaged("Large", assets::icon_png());
    const std::string small = packaged("Small", *flag);
    // The large font gives the 130%: 32 x 1.3 = 41.6, which becomes 42.
    store.large_font = true;
    store.pads[0].items = {{.name = "Large", .cmdline = large},
                           {.name = "Small", .cmdline = small}};
    App& app = start_open();
    EXPECT_EQ(icon_width(app, large, 42), 42);
    EXPECT_EQ(icon_width(app, small, 42), decode_picture(*flag)->width);
}

// Quick Launch can ask for many more than the pads show; an icon in sight never goes blank.
TEST_F(Pads, AnIconInSightStaysWhileManyOthersComeAndGo) {
    const std::string shown = packaged("Shown", assets::icon_png());
    App& app = start_open();
    ASSERT_EQ(icon_width(app, shown, 42), 42);
    // Each size is asked for as a picture of its own, so the loop brings in as many others as the
    // cache may hold. Asking for the shown icon every round, as drawing it does, has to keep it
    // from being dropped.
    for (int pixels = 1; pixels <= static_cast<int>(IconCache::MOST_TEXTURES); ++pixels) {
        app.icon_cache.icon_texture_for_path(shown + ".gone", pixels, app.wake);
        ASSERT_TRUE(app.icon_cache.icon_texture_for_path(shown, 42, app.wake)) << pixels;
    }
}

TEST_F(Pads, HandEditedSettingsAreSurvived) {
    store.pads.assign(30, {"Twin", {web("A")}});
    store.pads[0].size = Vec2{0, -5};
    // The largest float is about 3.4e38, so a place of 3e38 plus a size of 3e38 overflows to
    // infinity. Layout has to cope with that, with an empty name and with the negative size above.
    store.pads[1] = {"", {web("B")}, Vec2{3e38F, -3e38F}, Vec2{3e38F, 3e38F}, true};
    store.reveal_px = -3e38F;
    start().pads.open_pads.insert("Twin");
    screen.advance(1);
    // Thirty pads and the panel: pads that share a name still get a window each.
    EXPECT_EQ(screen.display.windows.size(), 31U);
}

TEST_F(Pads, EachWindowOfOursAsksForRoundCornersOnceAlsoWhenReopened) {
    // Two windows with one title, so anything that told windows apart by title would ask twice for
    // one and never for the other.
    store.pads[1].name = "Left";
    App& app = start();
    for (int reopened = 0; reopened < 2; ++reopened) {
        toggle_quick_launch(app.quick);
        screen.advance(1);
        ASSERT_NE(screen.window("Kestil Quick Launch"), nullptr);
        toggle_quick_launch(app.quick);
        screen.advance(1);
        ASSERT_EQ(screen.window("Kestil Quick Launch"), nullptr);
    }
    toggle_quick_launch(app.quick);
    screen.advance(1);
    for (const MemoryWindow* window : screen.display.windows) {
        EXPECT_EQ(window->corner_requests, 1) << window->traits.title;
    }
    EXPECT_EQ(screen.display.windows.size(), 4U) << "the panel, two pads and Quick Launch";
}

TEST_F(Pads, TheStartupPadStartsWhatIsNotRunning) {
    const Item program{"Tool", screen.home.write("tool.exe", "").text()};
    // The program is listed twice and started once, the second entry finding it running. The pad
    // "startup" is left alone, and starting this way does not raise the launch count.
    store.pads = {{"Startup", {program, program, web("A")}}, {"startup", {web("B")}}};
    EXPECT_EQ(start().store.pads[0].items[0].launches, 0U);
    EXPECT_EQ(screen.started.size(), 1U);
    EXPECT_THAT(screen.opened, testing::ElementsAre("https://A"));
}

TEST_F(Pads, EveryHotkeyActsOnceWithAHookAndWithout) {
    store.pads[1].items[0].hotkey = '7';
    screen.write_data("background.mp3", "");
    for (const bool hooked : {true, false}) {
        // Refuses the hook, so the app has to notice the keys in its other way, with the same
        // results.
        if (!hooked) screen.host.start_keyboard_hook = [](auto&&...) { return false; };
        screen.keyboard_hook = nullptr;
        screen.mouse_hook = nullptr;
        screen.opened.clear();
        App& app = start();
        for (const std::uint32_t key : {vk::LEFT_SHIFT, vk::EQUALS, vk::KEYPAD_SUBTRACT})
            screen.hotkey(key);
        // These keys toggle things, so a key that acted twice would undo itself and show up here.
        EXPECT_TRUE(!app.show_panel && screen.saved_store().show_clock && app.background_music);
        // B brings back the panel on its Backup tab, Y opens a site, 7 is the hotkey given to X,
        // and Q belongs to nothing and is reported.
        for (const char key : {'B', 'Y', '7', 'Q'}) screen.hotkey(key);
        EXPECT_TRUE(app.show_panel && app.current_tab == TabKind::Backup);
        EXPECT_THAT(screen.opened, testing::ElementsAre("https://www.youtube.com/", "https://X"));
        EXPECT_TRUE(screen.logged("Hotkey: Q is not a hotkey"));
        screen.exit();
    }
}

TEST_F(Pads, CtrlWithClicksAndThenCIsCopyingNotAHotkey) {
    for (const bool hooked : {true, false}) {
        if (!hooked) screen.host.start_keyboard_hook = [](auto&&...) { return false; };
        screen.keyboard_hook = nullptr;
        screen.mouse_hook = nullptr;
        const auto& lines = start().log.lines;
        // The log file keeps the lines of the run before.
        const auto new_lines_with = [&, earlier = lines.size()](std::string_view part) {
            return std::count_if(
                lines.begin() + static_cast<std::ptrdiff_t>(earlier), lines.end(),
                [&](std::string_view line) { return line.find(part) != line.npos; });
        };
        screen.advance(1);
        for (int i = 0; i < 2; ++i) {
            screen.change_key(vk::LEFT_CTRL, true);
            screen.click_at({1800, 1000});
            screen.change_key(vk::LEFT_CTRL, false);
        }
        screen.change_key(vk::LEFT_CTRL, true);
        // The keys returned are those that were let through: C has to reach the program in front,
        // or copying there would stop working.
        EXPECT_THAT(screen.tap_keys({'C'}), testing::ElementsAre('C')) << hooked;
        screen.change_key(vk::LEFT_CTRL, false);
        EXPECT_EQ(new_lines_with("Hotkey:"), 0) << hooked;
        // The same letter as a real hotkey still acts, so the zero above does not come from
        // hotkeys being dead.
        screen.hotkey('C');
        EXPECT_EQ(new_lines_with("Hotkey: C"), 1) << hooked;
        screen.exit();
    }
}

TEST_F(Pads, TheKeyTypedAfterASwallowedHotkeyIsNoHotkey) {
    start();
    screen.hotkey(vk::SPACE);
    // Y opens a site when used as a hotkey. Here it follows Space, which has already completed
    // one, so it is plain typing.
    screen.tap_keys({'Y'});
    EXPECT_TRUE(screen.opened.empty());
}

TEST_F(Pads, QuickLaunchSearchesScrollsAndStartsTheSelection) {
    for (int i = 10; i < 60; ++i) store.pads[0].items.push_back(web("item" + std::to_string(i)));
    start();
    screen.hotkey(vk::SPACE);
    EXPECT_TRUE(screen.shows("Type to search. Icons you launch will be listed here."));
    screen.type("item");
    EXPECT_EQ(screen.window("Kestil Quick Launch")->outer(), (Rect{{680, 270}, {1240, 1080}}));
    // Up from the first match wraps round to the last, and the list must scroll for it: item59
    // comes into view and item10 leaves it.
    screen.key(Key::up);
    EXPECT_TRUE(screen.shows("item59") && !screen.shows("item10"));
    screen.key(Key::enter);
    EXPECT_THAT(screen.opened, testing::ElementsAre("https://item59"));
    EXPECT_EQ(screen.window("Kestil Quick Launch"), nullptr);

    screen.hotkey(vk::SPACE);
    screen.type("zzz");
    // With no match there is nothing to start, so Enter leaves the window open; clicking the panel
    // is what closes it.
    screen.key(Key::enter);
    EXPECT_TRUE(screen.shows("No matches."));
    screen.click("Log");
    EXPECT_EQ(screen.window("Kestil Quick Launch"), nullptr);
}

TEST_F(Pads, QuickLaunchsTilesAreWalkedWithTheArrows) {
    store.pads[0].items.clear();
    for (std::uint32_t i = 1; i <= 8; ++i) store.pads[0].items.push_back(web(std::to_string(i), i));
    start();
    screen.hotkey(vk::SPACE);
    EXPECT_EQ(screen.window("Kestil Quick Launch")->inner.height(), 256);
    // Recent: 8 7 6 5 4 3. Most used: 2 1.
    for (const Key key : {Key::left, Key::left, Key::left, Key::down, Key::up, Key::enter})
        screen.key(key);
    EXPECT_THAT(screen.opened, testing::ElementsAre("https://7"));
}

}  // namespace
}  // namespace kestil
