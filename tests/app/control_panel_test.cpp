/*
 * Tests the control panel's window, the saving of settings, notes, reminders and profiles, and the
 * log tab, all on a simulated screen and clock. Window tests set the position or monitors by hand,
 * run frames and compare rectangles. Saving tests block the temporary file with FullDisk and then
 * follow alerts, log lines and saved data through failure and recovery. Delayed saves are written
 * on another thread, so a test that needs their outcome waits for the writer and then runs a frame
 * to have it told.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "app/later_starts.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

TEST(ControlPanel, HidesUndocksAndKeepsWhereItWasLeft) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    MemoryWindow& panel = screen.main_window();
    EXPECT_EQ(panel.outer(), Rect::at({0, 40}, {920, 690}));
    EXPECT_TRUE(panel.traits.always_on_top);

    screen.click("Undock");
    EXPECT_EQ(panel.inner.min, (Vec2{60, 40}));
    EXPECT_TRUE(panel.traits.decorated && !panel.traits.always_on_top);
    screen.advance(2);

    // A held button with a moved window stands for a drag. Even five seconds of it must not save
    // the position; the frame after the release does.
    screen.mouse.primary_down = true;
    panel.inner = Rect::at({300, 200}, {800, 600});
    screen.frame();
    screen.advance(5);
    EXPECT_NE(screen.saved_store().panel_pos, panel.inner.min) << "saved in the middle of a drag";
    screen.mouse.primary_down = false;
    screen.frame();
    EXPECT_EQ(screen.saved_store().panel_pos, (Vec2{300, 200}));

    // Windows parks a minimised window at -32000, and storing that place would lose the panel on
    // the next start.
    panel.minimised = true;
    panel.inner = Rect::at({-32000, -32000}, {800, 600});
    screen.frame();
    EXPECT_EQ(app.store.panel_pos, (Vec2{300, 200}));
    panel.minimised = false;

    screen.click("Hide");
    // The hidden panel keeps its height on the screen and leaves a strip at the left edge: -790 +
    // 800 gives 10 pixels. The pixel at x = 5 lies within it.
    EXPECT_EQ(panel.outer(), Rect::at({-790, 200}, {800, 600}));
    EXPECT_EQ(screen.pixel({5, 400}), gui::rgb(105, 105, 105));
    // Hiding also docks the panel again, and that is saved.
    EXPECT_FALSE(screen.saved_store().panel_floating);
}

TEST(ControlPanel, StaysWithinReachOnAnyMonitors) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    // No monitor reaches this far right, so the panel must come back to its standard place.
    store.panel_pos = Vec2{2500, 100};
    App& app = screen.start(store);
    MemoryWindow& panel = screen.main_window();
    screen.advance(1);
    EXPECT_EQ(panel.inner.min, (Vec2{60, 40})) << "its monitor has gone";

    screen.display.left_monitor_scale = 1.5F;
    // From -500 to 420 the panel crosses the border between the monitors at x = 0.
    panel.inner = Rect::at({-500, 500}, {920, 690});
    for (int i = 0; i < 3; ++i) {
        screen.frame();
        // At a scale of 1.5, 920 by 690 becomes 1380 by 1035. Repeated frames show that the size
        // is neither scaled again nor switched back while the panel touches both monitors.
        EXPECT_EQ(panel.inner.size(), (Vec2{1380, 1035})) << "it lies across two monitors";
    }

    screen.click("Hide");
    screen.advance(1);
    // The strip of 10 is scaled as well, to 15. The rest of the window would lie on the left
    // monitor, so only its last 15 columns, 1365 to 1380, are shown.
    EXPECT_EQ(panel.outer().max, (Vec2{15, 1080}));
    EXPECT_EQ(panel.shown_part, (Rect{{1365, 0}, {1380, 1035}}));

    screen.display.left_monitor_scale.reset();
    screen.display.scale = 1.5F;
    app.store.large_font = app.show_panel = true;
    screen.advance(1);
    // The scale alone gives a width of 1380, and the large font makes it 1.3 times that, 1794. The
    // height would pass the screen's in the same way and stops at 1080.
    EXPECT_EQ(panel.outer(), Rect::at({0, 0}, {1794, 1080}));
    EXPECT_FALSE(panel.shown_part);
}

TEST(ControlPanel, OffersOnlyVisibleTabsAndLeavesAHiddenOne) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.tabs_off = {"News", "help", "Log"};
    App& app = screen.start_on("Log", store);
    EXPECT_FALSE(screen.shows("News"));
    // Help stays although the list of hidden tabs names it.
    EXPECT_TRUE(screen.shows("Help"));
    // Hiding the tab that is open must not leave the panel on it, so it moves to Settings.
    app.store.show_log = false;
    screen.frame();
    EXPECT_EQ(app.current_tab, TabKind::Settings);
}

TEST(ControlPanel, SaysOnceThatCornersStaySquare) {
    AppScreen screen;
    screen.display.rounds_corners = false;
    App& app = screen.start();
    screen.advance(1);
    const auto about_corners = [](const std::string& line) {
        return line.ends_with("Rounded window corners need Windows 11; the corners stay square.");
    };
    EXPECT_EQ(std::count_if(app.log.lines.begin(), app.log.lines.end(), about_corners), 1);
}

TEST(ControlPanel, ALaterStartForTheSameFolderBringsItOut) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.start_hidden = true;
    App& app = screen.start(store);
    screen.advance(1);
    ASSERT_FALSE(app.show_panel);

    // A random folder name keeps this claim apart from those of other runs on the same machine.
    const std::string name =
        platform::instance_name(screen.home / std::to_string(std::random_device{}()));
    auto first = platform::FirstInstance::claim(name);
    ASSERT_TRUE(first);
    listen_for_later_starts(app, std::move(*first));
    // The refused claim is also the signal: it plays the later start, and the first instance
    // answers by showing its panel.
    EXPECT_FALSE(platform::FirstInstance::claim(name));
    // The signal arrives in real time, not in the simulated time that advance moves, so the wait
    // has a real limit of ten seconds.
    const double deadline = platform::steady_seconds() + 10;
    while (!app.show_panel && platform::steady_seconds() < deadline) screen.advance(0.04);
    EXPECT_TRUE(app.show_panel);
}

// A folder in the place of a save's temporary file makes that save fail, as a full disk does.
class FullDisk {
public:
    // Writing a file inside makes the folder under the temporary's name. The file also keeps that
    // folder from being empty, so it cannot simply be removed or replaced.
    FullDisk(const AppScreen& screen, std::string_view temporary)
        : screen_(screen), name_(std::string(temporary) + "/in the way") {
        fill();
    }
    void fill() { in_the_way_ = screen_.write_data(name_, ""); }
    void make_room() const {
        // The file goes first, since only an empty folder can be removed.
        ASSERT_TRUE(platform::remove_file(in_the_way_));
        ASSERT_TRUE(platform::remove_empty_folder(in_the_way_.parent()));
    }

private:
    // Held by reference, so the screen must be declared before the disk and outlive it.
    const AppScreen& screen_;
    std::string name_;
    Path in_the_way_;
};

TEST(Saving, AFailureIsLoggedKeepsTheOldFileAndAlertsOnceUntilASaveSucceeds) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    FullDisk disk(screen, "kestil.tmp");
    screen.click("Undock");
    EXPECT_TRUE(screen.logged_part("SaveConfig File I/O Error: "));
    // The save failed before the old file was replaced, so the old value is still what is read.
    EXPECT_FALSE(screen.saved_store().panel_floating);
    ASSERT_EQ(app.events.alerts.size(), 1U);
    EXPECT_EQ(app.events.alerts[0].title, "Kestil - Error");
    // The log puts something before the message, so the comparison starts at the message itself.
    EXPECT_EQ(app.log.lines.back().substr(app.log.lines.back().find("SaveConfig")),
              app.events.alerts[0].text);

    // Still failing, so no second alert. The successful save below ends this run of failures, and
    // the next failure alerts anew.
    save_store(app);
    EXPECT_EQ(app.events.alerts.size(), 1U);

    disk.make_room();
    save_store(app);
    EXPECT_TRUE(screen.saved_store().panel_floating);
    disk.fill();
    save_store(app);
    EXPECT_EQ(app.events.alerts.size(), 2U);
}

TEST(Saving, EventsAndProfilesThatCannotBeSavedAlertOnceUntilASaveSucceeds) {
    // Each case gives the tab, the clicks that save there and the start of the failure's text. A
    // reminder needs its kind chosen before it can be saved.
    const struct {
        const char* tab;
        std::vector<const char*> save;
        std::string_view failure;
    } cases[] = {
        {"Events", {"Daily", "Save Reminder"}, "Error saving events: "},
        {"Backup", {"Save"}, "Backup Error: could not save profile: "},
    };
    for (const auto& c : cases) {
        AppScreen screen;
        screen.write_data("Backup Profiles/Mine", "[Files]\r\n");
        // Events and profiles are written through the same temporary file, so one obstacle serves
        // both cases.
        FullDisk disk(screen, "Backup Profiles/~kestil.tmp");
        App& app = screen.start_on(c.tab);
        const auto save = [&] {
            for (const char* caption : c.save) screen.click(caption);
        };
        save();
        ASSERT_EQ(app.events.alerts.size(), 1U) << c.tab;
        EXPECT_EQ(app.events.alerts[0].title, "Kestil - Error");
        EXPECT_TRUE(app.events.alerts[0].text.starts_with(c.failure)) << app.events.alerts[0].text;
        EXPECT_TRUE(screen.logged(app.events.alerts[0].text));
        save();
        EXPECT_EQ(app.events.alerts.size(), 1U) << c.tab;

        disk.make_room();
        save();
        EXPECT_EQ(app.events.alerts.size(), 1U) << c.tab;
        disk.fill();
        save();
        EXPECT_EQ(app.events.alerts.size(), 2U) << c.tab << ": a new run of failures";
    }
}

TEST(Saving, AnExitThatCannotSaveStaysWithTheNoteAndTheNextExitLeaves) {
    // After the failed Exit, the program ends by a second Exit or by log-off, with or without room
    // made first. Either way it tries to save once more, and only once.
    const struct {
        const char* then;
        bool room_made, by_exit;
    } cases[] = {
        {"room, then Exit", true, true},
        {"Exit on a full disk", false, true},
        {"room, then log-off", true, false},
        {"log-off on a full disk", false, false},
    };
    for (const auto& c : cases) {
        AppScreen screen;
        App& app = screen.start(AppScreen::quiet_store());
        FullDisk disk(screen, "kestil.tmp");
        // Counts in the log file rather than in the app's memory, so that failures during the exit
        // are included as well.
        const auto failures = [&] {
            const std::string log = screen.read_data("kestil-desk.log");
            std::size_t count = 0;
            for (std::size_t at = 0;
                 (at = log.find("SaveConfig File I/O Error: ", at)) != std::string::npos; ++at) {
                ++count;
            }
            return count;
        };
        screen.click("note editor");
        screen.type("typed at the last moment");
        screen.click("Exit");
        EXPECT_FALSE(screen.closed) << c.then;
        ASSERT_EQ(app.events.alerts.size(), 1U) << c.then;
        EXPECT_EQ(app.events.alerts[0].title, "Kestil - Error");
        EXPECT_TRUE(app.events.alerts[0].text.starts_with(
            "Kestil could not save your changes, so it stays open. Make room, then Exit again: "
            "it saves if it can, or leaves without saving.\n\n"));
        screen.advance(2);  // past the note's own save, which fails without a second alert
        app.store_writer.wait_until_written();
        screen.frame();
        EXPECT_EQ(app.events.alerts.size(), 1U) << c.then;
        // One failure is from Exit and one from the note's own delayed save; only the first raised
        // an alert.
        EXPECT_EQ(failures(), 2U) << c.then;

        if (c.room_made) disk.make_room();
        if (c.by_exit) {
            screen.click("Exit");
            EXPECT_TRUE(screen.closed) << c.then;
        }
        // This is the log-off in the cases without a second Exit. After such an Exit it must not
        // try to save again, which the last count would show.
        screen.exit();
        const std::vector<Note> notes = screen.saved_store().notebook;
        // The note is on disk exactly when room was made, whichever way the program ended.
        EXPECT_EQ(!notes.empty() && notes[0].text.starts_with("typed at the last moment"),
                  c.room_made)
            << c.then;
        // With room the last try succeeds and the count stays at 2. On a full disk it fails once
        // more, which makes 3.
        EXPECT_EQ(failures(), c.room_made ? 2U : 3U) << c.then;
    }
}

TEST(Saving, AfterAGoodSaveAnExitThatCannotSaveStaysAgain) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    FullDisk disk(screen, "kestil.tmp");
    const auto type_and_exit = [&](std::string_view text) {
        screen.click("note editor");
        screen.type(text);
        screen.click("Exit");
    };
    type_and_exit("one");
    ASSERT_FALSE(screen.closed);
    disk.make_room();
    screen.click("note editor");
    screen.type(" two");
    screen.advance(2);  // the note's own save, which now succeeds
    // Makes sure that the save in between really succeeded, since that is what entitles the next
    // failed Exit to stay open again.
    const std::vector<Note> saved = screen.saved_store().notebook;
    ASSERT_TRUE(!saved.empty() && saved[0].text.starts_with("one two"));

    disk.fill();
    type_and_exit(" three");
    EXPECT_FALSE(screen.closed);
    // One alert for each failed Exit. Without the good save between them, the second Exit would
    // have left without saving.
    ASSERT_EQ(app.events.alerts.size(), 2U);
    EXPECT_TRUE(app.events.alerts[1].text.starts_with("Kestil could not save your changes"));
}

TEST(Saving, ExitSavesAReminderWhoseSaveFailedAndStaysUntilItCan) {
    const struct {
        const char* then;
        bool room_first, by_exit;
    } cases[] = {
        {"room, then Exit", true, true},
        {"Exit with no room, room, then Exit", false, true},
        {"room, then log-off", true, false},
    };
    for (const auto& c : cases) {
        AppScreen screen;
        screen.write_data("Backup Profiles/events.dat", "[Events]\r\n");
        FullDisk disk(screen, "Backup Profiles/~kestil.tmp");
        App& app = screen.start_on("Events");
        screen.fill("message", "Stretch");
        screen.click("Daily");
        screen.click("Save Reminder");
        ASSERT_EQ(app.events.alerts.size(), 1U) << c.then;
        // Takes the cause out of the first alert, so that Exit's own alert can be checked to the
        // last character.
        const std::string reason =
            app.events.alerts[0].text.substr(std::string_view("Error saving events: ").size());

        if (c.room_first) disk.make_room();
        if (c.by_exit) {
            screen.click("Exit");
            // With no room, Exit tries the reminder again, fails for the same cause and stays
            // open. The second Exit comes after room was made, so it saves and closes.
            if (!c.room_first) {
                EXPECT_FALSE(screen.closed) << c.then;
                ASSERT_EQ(app.events.alerts.size(), 2U) << c.then;
                EXPECT_EQ(app.events.alerts[1].text,
                          "Kestil could not save your changes, so it stays open. Make room, then "
                          "Exit again: it saves if it can, or leaves without saving.\n\n" +
                              reason);
                disk.make_room();
                screen.click("Exit");
            }
            EXPECT_TRUE(screen.closed) << c.then;
        }
        screen.exit();
        // However the program ended, the reminder that could not be saved at first must be in the
        // file.
        EXPECT_NE(screen.read_data("Backup Profiles/events.dat").find("\r\nmsg0=Stretch\r\n"),
                  std::string::npos)
            << c.then;
    }
}

// A save made now waits for a delayed one still being written: both use the same temporary file,
// and the older text must not land last.
TEST(Saving, ASaveNowLandsAfterADelayedOneStillUnderWay) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    ASSERT_FALSE(app.store.notebook.empty());
    // About a million characters, so that the delayed write is likely to be still under way when
    // the immediate one begins. Timing decides whether they meet, hence the five rounds.
    constexpr std::size_t LONG_NOTE = 1 << 20;
    for (int round = 0; round < 5; ++round) {
        app.store.notebook[0].text.assign(LONG_NOTE, static_cast<char>('a' + round));
        // Each character has its attributes, so both lengths are changed together.
        app.store.notebook[0].attrs.assign(LONG_NOTE, {});
        save_store_later(app);
        app.store.notebook[0].text = "round " + std::to_string(round);
        app.store.notebook[0].attrs.assign(app.store.notebook[0].text.size(), {});
        // The short text is the newer one. If the long one landed after it, the saved store would
        // differ from the one in memory.
        save_store(app);
        // Compared whole, since the note is too long to print.
        EXPECT_TRUE(screen.saved_store() == app.store) << "round " << round;
    }
    // Two writers at the same temporary file could also show up as a failed save, so none may be
    // logged.
    EXPECT_FALSE(screen.logged_part("SaveConfig"));
}

// The delayed saves write off the UI thread; a failure is told in the frame after it.
TEST(Saving, ADelayedSaveThatFailsIsToldAsTheOthersAre) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    const FullDisk disk(screen, "kestil.tmp");
    screen.click("note editor");
    screen.type("kept in memory");
    screen.advance(2);
    // The frame can only tell of a failure that has already happened, so the writer has to finish
    // first.
    app.store_writer.wait_until_written();
    screen.frame();
    EXPECT_TRUE(screen.logged_part("SaveConfig File I/O Error: "));
    EXPECT_EQ(app.events.alerts.size(), 1U);
}

TEST(LogTab, OpensAtTheEndThenStaysWhereTheUserScrolled) {
    AppScreen screen;
    std::string earlier;
    for (int i = 0; i < 2000; ++i) earlier += "line " + std::to_string(i) + "\n";
    screen.write_data("kestil-desk.log", earlier);
    App& app = screen.start_on("Log");
    screen.move_to(screen.find("line 1999").center());
    screen.wheel(10000);
    log_push(app.log, "news");
    screen.settle();
    // A new line must not pull the view down while the user reads further up. Leaving the tab and
    // coming back goes to the end again.
    EXPECT_TRUE(screen.shows("line 0"));

    screen.click("Notebook");
    screen.advance(1);
    screen.click("Log");
    EXPECT_TRUE(screen.shows_part("  news"));
}

// Lines too long to be measured out of view are guessed from their start, which here is narrower
// than the rest.
TEST(LogTab, OpensOnTheNewestLineBelowLinesTooLongForOneFrame) {
    AppScreen screen;
    // Starts on another tab, so the long lines arrive while the log is not shown and their heights
    // are still unknown when it opens.
    App& app = screen.start_on("Help");
    // Narrow letters first, then wide ones: 65,556 pieces of nine characters bring the line to
    // 600,004. A guess from the start makes it too low, and the view must still reach the true
    // end.
    std::string flood(10'000, 'i');
    while (flood.size() < 600'000) flood += " WWWWWWWW";
    for (int i = 0; i < 4; ++i) log_push(app.log, flood);
    log_push(app.log, "the newest line");
    screen.advance(1);
    screen.click("Log");
    EXPECT_TRUE(screen.shows_part("  the newest line"));
}

TEST(LogTab, OpensALinkAndReportsAFailure) {
    AppScreen screen;
    screen.write_data("kestil-desk.log", "see https://example.com/a-long-address now\n");
    screen.start_on("Log");
    const Rect line = screen.find("see https://example.com/a-long-address now");
    // Near the line's start the click falls on plain text and must open nothing. The middle of the
    // line lies on the address.
    screen.click_at(line.min + Vec2{5, 5});
    EXPECT_TRUE(screen.opened.empty());
    screen.open_error = "no browser";
    screen.click_at(line.center());
    EXPECT_TRUE(screen.logged("Could not open https://example.com/a-long-address: no browser"));
}

TEST(LogTab, ANewWidthGivesTheHeightsThatAFreshStartThere) {
    std::string earlier;
    for (int i = 0; i < 300; ++i) {
        earlier += "line " + std::to_string(i);
        // From 0 to 44 words are added, over and over, so that some lines fit on one row and
        // others wrap at the widths tried.
        for (int word = 0; word < i % 45; ++word) earlier += " word";
        earlier += "\n";
    }
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    // Starts a new app, applies the widths one after another and gives the height of each log line
    // at the last of them.
    const auto heights_at = [&](std::initializer_list<float> widths) {
        AppScreen screen;
        screen.write_data("kestil-desk.log", earlier);
        App& app = screen.start_on("Log", store);
        screen.advance(1);  // past the time in which the panel is held to its size
        for (const float width : widths) {
            screen.main_window().inner.max.x = screen.main_window().inner.min.x + width;
            screen.settle();
        }
        std::vector<float> heights(app.log_tab.lines.size());
        std::transform(app.log_tab.lines.begin(), app.log_tab.lines.end(), heights.begin(),
                       [](const auto& line) { return line.height; });
        return heights;
    };
    const std::vector<float> fresh = heights_at({400});
    // Coming to 400 from a narrower or a wider panel must leave nothing behind from the widths
    // before.
    EXPECT_EQ(heights_at({900, 300, 400}), fresh);
    EXPECT_EQ(heights_at({300, 1200, 400}), fresh);
    // Shows that width matters to these lines at all; otherwise the two equalities would hold for
    // any heights.
    EXPECT_NE(heights_at({900}), fresh);
}

}  // namespace
}  // namespace kestil
