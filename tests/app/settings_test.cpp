/*
 * Works the Settings tab as a user would, by caption, and checks the result in the saved store,
 * the log and the files on disk. The fixture starts the app on that tab with a fixed battery
 * level, and each test then clicks, fills fields or picks from lists. Most results are read
 * straight after the click, so a change that was saved late would fail.
 */
#include <gmock/gmock.h>

#include "support/screen/app_screen.h"

namespace kestil {
namespace {

class Settings : public testing::Test {
protected:
    Settings() {
        Store store = AppScreen::quiet_store();
        store.panel_size = Vec2{920, 1000};
        // Replaced before the start, so the tab shows 87 whatever machine runs the test.
        screen.host.battery_percent = [] { return std::optional(87); };
        screen.start_on("Settings", store);
    }

    // The first click opens the list, and only then can the row be found.
    void choose(std::string_view list, std::string_view row) {
        screen.click(list);
        screen.click(row);
    }
    void submit(std::string_view field, std::string_view text, std::string_view button) {
        screen.fill(field, text);
        screen.click(button);
    }

    AppScreen screen;
};

TEST_F(Settings, EveryOptionIsSavedAtOnce) {
    EXPECT_TRUE(screen.shows("Battery Level: 87"));
    // A copy from before the first click. It is never updated, and each option is clicked once, so
    // every saved value must differ from it.
    Store expected = screen.app->store;
    for (const auto& [caption, option] :
         std::initializer_list<std::pair<const char*, bool Store::*>>{
             {"Transparent Clock", &Store::clock_transparent},
             {"Start Hidden", &Store::start_hidden},
             {"Auto Close", &Store::auto_close},
             {"Show Clock", &Store::show_clock},
             {"Always on Top", &Store::always_on_top},
             {"Log", &Store::show_log},
             {"Back up the data folder automatically", &Store::auto_backup}}) {
        screen.click(caption);
        EXPECT_NE(screen.saved_store().*option, expected.*option) << caption;
    }
    choose("trigger", "Left Shift");
    choose("auto close time", "30 minutes");
    choose("backups kept", "50");
    // Two pixels inside the control's right end, where the saved value is expected to be 28.
    screen.click_at(screen.find("reveal").max - Vec2{2, 8});
    screen.click("News");
    choose("font size", "Smaller");

    const Store saved = screen.saved_store();
    // "30 minutes" is kept as 1800 seconds, and "Smaller" as 2, which gives the zoom of 0.8
    // checked below.
    EXPECT_EQ(std::tie(saved.trigger, saved.auto_close_secs, saved.auto_backup_keep,
                       saved.reveal_px, saved.small_font),
              std::make_tuple(1, 1800U, 50U, 28.F, 2));
    EXPECT_THAT(saved.tabs_off, testing::ElementsAre("News"));
    EXPECT_EQ(screen.context.zoom(), 0.8F);
    EXPECT_TRUE(screen.shows("Tap Left Shift twice, then the key."));
}

TEST_F(Settings, PadsAreCreatedFilledAndSpread) {
    // With no pad yet, this add must be refused.
    submit("add path", "/tmp", "Add");
    submit("new pad", "  ", "Create Pad");
    // " One " is trimmed to "One", so the second name is a duplicate and is refused. That leaves
    // One and Two, with Two at index 1.
    for (const char* name : {" One ", "One", "Two"}) submit("new pad", name, "Create Pad");
    for (const char* refusal :
         {"Create a pad first.", "Enter a pad name.", "That Pad name is already in use."}) {
        EXPECT_TRUE(screen.logged(refusal)) << refusal;
    }
    screen.click_at(screen.find("Two", 1).center());
    submit("add path", " https://example.com/a.b ", "Add");
    submit("add path", "/tmp/notes.txt", "Add");
    screen.click("Refactor Pads");
    // Spaces around the link are gone, and it serves whole as its own name despite the ".b" at its
    // end. The file is named without its extension and gets its folder as third field.
    EXPECT_THAT(screen.saved_store().pads[1].items,
                testing::ElementsAre(Item{"https://example.com/a.b", "https://example.com/a.b"},
                                     Item{"notes", "/tmp/notes.txt", "/tmp"}));
    EXPECT_EQ(screen.window("Two")->outer().min.x, 965);

    // Fills the list up to the limit directly. The eleventh pad is refused, and the name typed for
    // it stays on the screen.
    screen.app->store.pads.resize(10);
    submit("new pad", "Eleven", "Create Pad");
    EXPECT_TRUE(screen.logged("10 Pads max") && screen.shows("Eleven"));
}

TEST_F(Settings, ItsButtonsReachTheLogTheMusicAndTheBackups) {
    screen.click("Clear Log");
    // The pattern has to match the whole file, so any line surviving the clearing would fail it.
    EXPECT_THAT(screen.read_data("kestil-desk.log"),
                testing::MatchesRegex("[^\n]*  Log has been cleared.\n"));
    screen.write_data("background.mp3", "");
    screen.click("Background Music");
    EXPECT_TRUE(screen.app->background_music);

    EXPECT_TRUE(screen.shows("Last data backup: none yet"));
    screen.click("Back Up Now");
    // The backup finishes some frames later. The 2 in the text keeps "none yet" from matching.
    screen.run_until([&] { return screen.shows_part("Last data backup: 2"); });

    // Makes every open fail, so that each button must log the reason under its own prefix.
    screen.open_error = "no";
    for (const char* button : {"Open", "Open Folder", "Open Plugins Folder"}) screen.click(button);
    for (const char* line :
         {"Open data folder: no", "Open backup folder: no", "Plugins folder: no"}) {
        EXPECT_TRUE(screen.logged(line)) << line;
    }
}

TEST_F(Settings, ARescanListsRefusedPluginsBesideSoundOnes) {
    // Written after the app has started, so it can only be listed if installing the example reads
    // the folder again.
    screen.write_data("Plugins/broken/plugin.json", "{");
    screen.click("Install Example Plugin");
    EXPECT_TRUE(
        screen.shows("broken: plugin.json: EOF while parsing an object at line 1 column 1"));
    EXPECT_TRUE(screen.shows(
        "Hello Python 1.0 - A small example written in Python. Copy it to start your own."));
    EXPECT_TRUE(screen.shows("Hello (plugin)"));
    // Pins the size of the installed manifest; whoever edits the example has to change this number
    // too.
    EXPECT_EQ(screen.read_data("Plugins/hello-python/plugin.json").size(), 281U);
}

}  // namespace
}  // namespace kestil
