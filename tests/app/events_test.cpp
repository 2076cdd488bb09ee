/*
 * Drives the app through a simulated screen and clock to check alerts, the events tab, the
 * countdown timer, the desktop clock, the calendar and background music. A test writes its events
 * file, starts the app, then clicks captions, fills fields and advances time. It judges the result
 * by what a user or a later run would find: windows, log lines, saved files, played sounds and
 * started programs. Data files must be written before the start if the app is to load them, and
 * alerts stay in the app's list until a test takes or closes them.
 */
#include <gtest/gtest.h>

#include "app/events/alerts.h"
#include "app/events/event_list.h"
#include "app/events/music.h"
#include "core/events/events_file.h"
#include "platform/files.h"
#include "support/linux/central_european_clock.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

using Texts = std::vector<std::string>;

constexpr std::string_view EVENTS_DAT = "Backup Profiles/events.dat";
// Forty seconds before 9:05, the default time of daily(), so advancing 60 seconds carries the app
// past the moment such an event fires.
constexpr DateTime SATURDAY_MORNING{{2026, 3, 7}, 9, 4, 20};

// Adds scheduled events and a chosen local start time to the simulated screen. The constructor
// sets the clock and writes the events file, so a test still has to call one of the start methods
// afterwards. An empty list writes no file at all, which is how a first run without saved events
// is set up.
class EventsScreen : public AppScreen {
public:
    explicit EventsScreen(const std::vector<ScheduledEvent>& events = {},
                          const DateTime& local = SATURDAY_MORNING) {
        // The conversion gives seconds and the clock wants milliseconds. The result is
        // dereferenced unchecked, so the local time passed in must be one that exists.
        unix_millis_at_start = *platform::from_local(local) * 1000;
        if (!events.empty()) write_data(EVENTS_DAT, write_events_text(events));
    }

    // Parses the file again instead of looking at the app's list, so a change that was made in
    // memory but not written shows up as a failure.
    std::vector<ScheduledEvent> saved() const {
        return read_events_text(read_data(EVENTS_DAT)).events;
    }

    // Closes the alerts, and gives each as "title: text".
    Texts take_alerts() {
        Texts texts;
        // Emptying the list is what closes the alerts. The settle() that follows lets their
        // windows go before the test clicks anything else.
        for (const AlertPopup& alert : std::exchange(app->events.alerts, {})) {
            texts.push_back(alert.title + ": " + alert.text);
        }
        settle();
        return texts;
    }

    // Also takes alerts that were already open before the click, so earlier ones have to be
    // cleared first if the comparison is to be about this click.
    Texts alerts_after(std::string_view caption) {
        click(caption);
        return take_alerts();
    }
};

// Builds an event dated before the days the tests run on, so it is already in force. The type
// decides whether the text becomes the message or the program; the other field keeps its default,
// as does the frequency, which the tab shows as Daily.
ScheduledEvent daily(std::string_view type, std::string_view text, int hour = 9, int minute = 5) {
    ScheduledEvent event{.time = {{2026, 1, 5}, hour, minute}, .type = std::string(type)};
    (type == REMINDER_EVENT ? event.msg : event.prog) = text;
    return event;
}

TEST(Alerts, EachHasAWindowAndClosesByOkByRequestOrInTime) {
    AppScreen screen;
    App& app = screen.start(AppScreen::quiet_store());
    // The fourth argument is the time to stay open: 5 closes by itself after five seconds, while 0
    // and -1 both stay until someone closes them.
    push_alert(app.events, "Timed", "a", 5, screen.now);
    push_alert(app.events, "Same", "b", 0, screen.now);
    push_alert(app.events, "Same", std::string(2000, 'c'), -1, screen.now);
    screen.advance(4.8);
    // The three alerts and one other window.
    ASSERT_EQ(screen.display.windows.size(), 4);
    EXPECT_EQ(screen.window("Timed")->outer().min, (Vec2{770, 310}));

    screen.click("OK");
    // 4.8 + 0.3 passes the five seconds, so "Timed" goes by itself. OK has closed the long alert,
    // which leaves "b" although both had the same title.
    screen.advance(0.3);
    screen.frame();
    ASSERT_EQ(screen.display.windows.size(), 2);
    EXPECT_TRUE(screen.shows("b"));
    screen.window("Same")->events.emplace_back(gui::CloseRequested{});
    screen.frame();
    EXPECT_TRUE(app.events.alerts.empty());
}

// Picks alerts by the prefix of their titles and keeps the display's window order, which the
// callers compare. "Kestil Clock" lacks the dash and is left out.
std::vector<std::string> alert_titles(const AppScreen& screen) {
    std::vector<std::string> titles;
    for (const MemoryWindow* window : screen.display.windows) {
        if (window->traits.title.starts_with("Kestil - ")) titles.push_back(window->traits.title);
    }
    return titles;
}

// A repeating event reuses its alert: firing again brings it in front of newer ones and keeps the
// place the user gave it, so a night away does not pile up windows.
TEST(Alerts, AnEventThatFiresAllNightKeepsOneAlertInFront) {
    ScheduledEvent drink = daily("Reminder", "Drink");
    drink.freq = REPEATER;
    EventsScreen screen({daily("Reminder", "Once", 20, 5), drink}, {{2026, 3, 7}, 20, 4, 20});
    App& app = screen.start();
    screen.advance(60);
    push_error_alert(app, "in front");
    screen.settle();
    screen.advance(60);
    EXPECT_EQ(alert_titles(screen),
              (Texts{"Kestil - Reminder", "Kestil - Error", "Kestil - Repeater"}));
    screen.window("Kestil - Repeater")->set_outer_position({100, 120});
    screen.settle();
    screen.advance(60);
    EXPECT_EQ(screen.window("Kestil - Repeater")->outer().min, (Vec2{100, 120})) << "where moved";

    // Deleting the event at index 0 moves later events down one place. The open alerts must
    // survive that, and the repeater must still find its own alert afterwards.
    app.events.selected_event = 0;
    delete_selected_event(app);
    // Ten hours in steps of one minute, across midnight.
    for (int minute = 0; minute < 10 * 60; ++minute) screen.advance(60);
    EXPECT_EQ(screen.take_alerts(), (Texts{"Kestil - Reminder: Once", "Kestil - Error: in front",
                                           "Kestil - Repeater: Drink"}));
}

// The docked panel, an open docked pad and the alert all overlap and stay on top, and a click
// brings the window clicked forward.
TEST(Alerts, StayInFrontOfThePanelAndThePadsWhereverTheUserClicks) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.pads = {{"Pad", {}, Vec2{700, 0}, Vec2{400, 500}}};
    store.panel_size = Vec2{1200, 700};
    App& app = screen.start(store);
    app.pads.open_pads.insert("Pad");
    push_alert(app.events, "Alert", "in front", 0, screen.now);
    screen.advance(1);
    const MemoryWindow* alert = screen.window("Alert");
    // Taken once, before the clicks, because the loop asks which window lies on top at this very
    // point.
    const Vec2 ok = screen.find("OK").center();
    // The panel, the pad above the panel's top, and the panel again.
    for (const Vec2 elsewhere : {Vec2{300, 600}, Vec2{900, 20}, Vec2{300, 600}}) {
        screen.click_at(elsewhere);
        EXPECT_EQ(screen.display.window_at(ok), alert) << elsewhere.x;
    }
    screen.click_at(ok);
    EXPECT_TRUE(app.events.alerts.empty());
}

// Thirty reminders fall due in the same minute. Tea 0 to Tea 15 get windows; Tea 16 to Tea 29 are
// written to the log with the title and text their alert would have had.
TEST(Alerts, BeyondSixteenGoToTheLog) {
    std::vector<ScheduledEvent> reminders(30);
    for (std::size_t i = 0; i < reminders.size(); ++i)
        reminders[i] = daily("Reminder", fmt::format("Tea {}", i));
    EventsScreen screen(reminders);
    screen.start();
    screen.advance(60);
    EXPECT_EQ(alert_titles(screen).size(), MOST_OPEN_ALERTS);
    EXPECT_TRUE(screen.shows("Tea 15"));
    EXPECT_FALSE(screen.logged("Kestil - Reminder: Tea 15"));
    EXPECT_FALSE(screen.shows("Tea 16"));
    EXPECT_TRUE(screen.logged("Kestil - Reminder: Tea 16"));
    EXPECT_TRUE(screen.logged("Kestil - Reminder: Tea 29"));

    // The counter of a window only grows, so the test compares the sums before and after.
    // Describing all 16 alerts in 200 frames would add 3200; the limit is 160.
    const auto descriptions = [&] {
        int sum = 0;
        for (const MemoryWindow* window : screen.display.windows)
            sum += window->traits.title.starts_with("Kestil - ") ? window->descriptions : 0;
        return sum;
    };
    const int before = descriptions();
    for (int i = 0; i < 200; ++i) screen.frame();
    EXPECT_LT(descriptions() - before, 10 * MOST_OPEN_ALERTS) << "not in each of 200 frames";
}

TEST(EventsTab, AReminderIsSavedFiresOnceAndKeepsItsDateWhenEdited) {
    EventsScreen screen;
    const Path chime = screen.home.write("chime.wav", "");
    screen.start_on("Events");
    // A new form has no frequency chosen, and saving without one is refused.
    EXPECT_EQ(screen.alerts_after("Save Reminder"),
              Texts{"Kestil - Error: Please select a frequency."});
    screen.fill("message", "Stretch");
    screen.fill("sound file", chime.text());
    screen.click("Weekly");
    // Only the minute is typed. The hour and the date come from the clock at the start, which
    // gives 9:05 on March 7.
    screen.fill("minute", "5");
    screen.click("Save Reminder");
    ScheduledEvent expected{"Stretch", {{2026, 3, 7}, 9, 5}, "Weekly", "Reminder",
                            "NA",      chime.text()};
    EXPECT_EQ(screen.saved(), std::vector{expected});

    // Clicks and typing may already have used some time, so this advances to second 39 counted
    // from the start, 9:04:59. One more second reaches 9:05:00, and the 30 after it must not fire
    // the reminder again.
    screen.advance(39 - screen.now);
    EXPECT_EQ(screen.take_alerts(), Texts{});
    screen.advance(1);
    screen.advance(30);
    EXPECT_EQ(screen.take_alerts(), Texts{"Kestil - Reminder: Stretch"});
    EXPECT_TRUE(screen.logged("Reminder Event: Stretch"));
    EXPECT_EQ(screen.played, Texts{chime.text()});

    // It is now March 8, but the edited event has to keep March 7. A single saved event also shows
    // that the edit replaced it and did not add another.
    screen.advance(SECONDS_PER_DAY + 600);
    screen.click("New");
    screen.click("Reminder: Stretch at 9:05 AM (Weekly)");
    screen.fill("hour", "12");
    screen.click("Save Reminder");
    // The form counts in halves of the day: 12 with AM is hour 0, and 12 with PM, chosen below, is
    // hour 12.
    expected.time.hour = 0;
    EXPECT_EQ(screen.saved(), std::vector{expected});
    screen.click("half of the day");
    screen.click("PM");
    screen.click("Repeater");
    screen.click("period");
    screen.click("2 hours");
    screen.click("Save Reminder");
    EXPECT_EQ(screen.saved().at(0).time.hour, 12);
    EXPECT_TRUE(screen.shows("Repeater: every 2 hours."));
}

// Saving another field must not cut the stored 7200 down to what the duration field can hold. Once
// the user types 90, that value counts.
TEST(EventsTab, SaveKeepsAStoredDurationBeyondTheFieldUntilTheFieldIsChanged) {
    ScheduledEvent reading = daily("Reminder", "Read");
    reading.dur = 7200;
    EventsScreen screen({reading});
    screen.start_on("Events");
    screen.click("Reminder: Read at 9:05 AM (Daily)");
    screen.fill("message", "Read on");
    screen.click("Save Reminder");
    EXPECT_EQ(screen.saved().at(0).dur, 7200);
    screen.fill("duration", "90");
    screen.click("Save Reminder");
    EXPECT_EQ(screen.saved().at(0).dur, 90);
}

TEST(EventsTab, RunsSwitchesOffAndDeletesTheSelectedEvent) {
    EventsScreen screen({daily("Program", "/bin/app -x"), daily("Reminder", "Keep")});
    screen.start_on("Events");
    EXPECT_EQ(screen.alerts_after("Run"), Texts{"Kestil - Error: Nothing is selected to Run"});
    EXPECT_EQ(screen.alerts_after("Delete"),
              Texts{"Kestil - Error: Please select an event to delete."});

    screen.click("Program: /bin/app -x at 9:05 AM (Daily)");
    // This switch is saved at once, without a press of a save button. Run below still starts the
    // event although it is switched off.
    screen.click("Active");
    EXPECT_FALSE(screen.saved().at(0).active);
    screen.click("Run");
    EXPECT_EQ(screen.started.at(0).verbatim_tail, "-x");
    EXPECT_TRUE(screen.logged("Program Event Started: /bin/app -x"));
    // From here on the simulated start fails, and the failure has to reach both an alert and the
    // log.
    screen.start_error = "gone";
    EXPECT_EQ(screen.alerts_after("Run"),
              Texts{"Error: Kestil Event - Failed to start program: gone"});
    EXPECT_TRUE(screen.logged("Kestil Event - Failed to start program: gone"));

    screen.click("Delete");
    screen.click("No");
    EXPECT_EQ(screen.saved().size(), 2);
    screen.click("Delete");
    screen.click("Yes");
    EXPECT_EQ(screen.saved(), std::vector{daily("Reminder", "Keep")});
    screen.click("Save Program");
    // The deleted event's command is still in the form, so saving adds it as a new event behind
    // the remaining reminder.
    EXPECT_EQ(screen.saved().at(1).prog, "/bin/app -x") << "the form keeps its content";
}

TEST(EventsTab, BackupEventsNeedAProfileThatCanBeRead) {
    EventsScreen screen;
    const Path letter = screen.home.write("letter.txt", "Dear");
    // One listed file exists and one does not. The missing one is logged and the archive is still
    // made.
    const Path profile = screen.write_data("Backup Profiles/Docs",
                                           fmt::format("[Files]\nfile0={}\nfile1=/gone\n", letter));
    screen.start_on("Events");
    screen.click("Backups");
    screen.click("Daily");
    EXPECT_EQ(screen.alerts_after("Save Backup"),
              Texts{"Kestil - Error: Please select a backup profile."});
    screen.click("Docs");
    screen.click("Save Backup");
    EXPECT_TRUE(screen.shows("Backup: Backup Profile: Docs at 9:04 AM (Daily)"));
    EXPECT_EQ(screen.home.names("Documents/Kestil/Backup Profiles"), (Texts{"Docs", "events.dat"}));

    screen.click("Run");
    // The backup goes on after the click, so the test waits for its log line before it looks for
    // the archive.
    screen.run_until([&] { return screen.logged_part("Backup Created: "); });
    EXPECT_TRUE(screen.logged("Not found: /gone"));
    const Texts archives = screen.home.names("Documents/Backups");
    EXPECT_TRUE(archives.at(0).starts_with("Docs_2026-03-07 - 09.04."));

    ASSERT_TRUE(platform::remove_file(profile));
    screen.advance(2);
    screen.click("Run");
    EXPECT_TRUE(screen.logged_part(fmt::format("Backup Error: {}: ", profile)));
    // A profile that cannot be read leaves neither a pending job nor another archive.
    EXPECT_TRUE(screen.app->events.backup_event_jobs.empty());
    EXPECT_EQ(screen.home.names("Documents/Backups"), archives);
}

TEST(EventsTab, WhatCouldNotBeReadIsCopiedBeforeItIsReplaced) {
    EventsScreen screen;
    const std::string damaged = "[Events]\ntime0=soon\nmsg1=precious\n";
    screen.write_data(EVENTS_DAT, damaged);
    // Writing a file below this path makes events.dat.bak a folder, so the copy cannot be made.
    // The save must then fail and leave the damaged file as it was.
    const Path obstacle = screen.write_data("events.dat.bak/in the way", "");
    screen.start_on("Events");
    EXPECT_TRUE(screen.logged_part("Error loading events: time0 "));
    screen.click("Daily");
    screen.click("Save Reminder");
    EXPECT_TRUE(screen.logged_part("Error saving events: "));
    EXPECT_EQ(screen.read_data(EVENTS_DAT), damaged);

    ASSERT_TRUE(platform::remove_file(obstacle));
    // The file has to go first, since this call removes an empty folder.
    ASSERT_TRUE(platform::remove_empty_folder(obstacle.parent()));
    screen.click("Save Reminder");
    // The second save must not copy again, or the good new file would replace the rescued content
    // in the copy. It also must not add a second event.
    screen.click("Save Reminder");
    EXPECT_EQ(screen.saved().size(), 1);
    EXPECT_EQ(screen.read_data("events.dat.bak"), damaged);
}

TEST(EventsTab, RemindersGoOnWhileBrowsingAndTheChosenProgramCanStart) {
    EventsScreen screen({daily("Reminder", "Meanwhile")});
    App& app = screen.start_on("Events");
    screen.click("Program Execution");
    const Vec2 browse = screen.find("Browse", 1).center();
    screen.fill("command line", "typed");
    screen.click_at(browse);
    // Drops the dialog without an answer, as if it were dismissed. The typed command stays and
    // Browse can open a new dialog.
    screen.display.file_dialog.reset();
    screen.click_at(browse);
    EXPECT_EQ(app.events.program_command, "typed");

    // The dialog is still open while the clock passes 9:05, and the reminder has to fire all the
    // same.
    screen.advance(45);
    EXPECT_EQ(screen.take_alerts(), Texts{"Kestil - Reminder: Meanwhile"});
    EXPECT_EQ(screen.display.file_dialog.value().extensions, "exe");
    screen.display.file_dialog->answer.send("/my apps/app.exe");
    screen.click("Daily");
    screen.click("Save Program");
    screen.click("Run");
    // The chosen path contains a space and must still arrive whole as the program.
    EXPECT_EQ(screen.started.at(0).program, "/my apps/app.exe");
}

// Thirty steps of 300 seconds cover two and a half real hours. In March the clock jumps from 2:00
// to 3:00, so 2:30 does not occur and is not made up for. In October the hour from 2:00 runs
// twice, so 2:30 fires twice but shares one alert. The event at 1:55 stays silent because the app
// starts within that minute.
TEST_F(CentralEuropeanClock, EventsFollowTheWallClockThroughBothChanges) {
    const struct {
        Date night;
        Texts fired;
        std::size_t open_alerts;  // one for each event that fired
    } cases[] = {{{2026, 3, 29}, {"3:00"}, 1}, {{2026, 10, 25}, {"2:30", "2:30", "3:00"}, 2}};
    for (const auto& c : cases) {
        EventsScreen screen({daily("Reminder", "the starting minute", 1, 55),
                             daily("Reminder", "2:30", 2, 30), daily("Reminder", "3:00", 3, 0)},
                            {c.night, 1, 55, 10});
        App& app = screen.start(AppScreen::quiet_store());
        for (int step = 0; step < 30; ++step) screen.advance(300);
        constexpr std::string_view FIRED = "Reminder Event: ";
        Texts fired;
        for (const std::string_view line : app.log.lines) {
            if (const std::size_t at = line.find(FIRED); at != line.npos)
                fired.emplace_back(line.substr(at + FIRED.size()));
        }
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(app.events.alerts.size(), c.open_alerts);
    }
}

TEST(Countdown, PausesResumesShowsOnTheClockAndEndsOnce) {
    EventsScreen screen;
    Store store = AppScreen::quiet_store();
    store.show_clock = true;
    screen.start_on("Events", store);
    const MemoryWindow& clock = *screen.window("Kestil Clock");
    screen.fill("minutes", "0");
    EXPECT_EQ(screen.alerts_after("Start"), Texts{"Kestil - Error: Set a time greater than zero."});

    screen.click("60");
    const Rect minutes = screen.find("minutes");
    // These clicks hit the lower and then the upper part of the strip beside the field. With the
    // preset they leave 3660 seconds, the 01:01:00 of the last check.
    screen.click_at({minutes.max.x + 10, minutes.max.y - 5});
    screen.click_at({minutes.max.x + 10, minutes.min.y + 5});
    screen.fill("timer message", "  ");
    const Rect start = screen.find("Start");
    screen.click("Start");
    EXPECT_EQ(screen.find("Pause").min.y, start.min.y);
    // 3660 - 10.4 leaves 3649.6 seconds, shown rounded up as 01:00:50, both in the tab and below
    // the time on the clock, which grows from 60 to 90 in height.
    screen.advance(10.4);
    EXPECT_TRUE(screen.shows("01:00:50") && screen.shows_part(" AM\n01:00:50"));
    EXPECT_EQ(clock.inner.size(), (Vec2{250, 90}));

    screen.click("Pause");
    // Neither a preset nor 5000 seconds of waiting may touch a paused countdown; it resumes at
    // 01:00:50.
    screen.click("5");
    screen.advance(5000);
    EXPECT_EQ(clock.inner.size(), (Vec2{250, 60}));
    screen.click("Resume");
    EXPECT_TRUE(screen.shows("01:00:50"));
    screen.click("Hide");
    // 3649.6 - 3648 leaves 1.6 seconds, so nothing has ended yet. The next two seconds pass zero,
    // and the blank message gives way to the default text.
    screen.advance(3648);
    EXPECT_EQ(screen.take_alerts(), Texts{});
    screen.advance(2);
    EXPECT_EQ(screen.take_alerts(), Texts{"Countdown Timer: Time's up!"});
    EXPECT_TRUE(screen.logged("Countdown finished: Time's up!"));
    EXPECT_EQ(screen.played, Texts{"beeps"});
    EXPECT_EQ(time_left_text(screen.app->events.timer, 0), "01:01:00");
}

TEST(Countdown, AMissingSoundFailsTheTestButStillBeepsAtTheEnd) {
    EventsScreen screen;
    screen.start_on("Events");
    screen.fill("timer sound", " /gone.wav ");
    EXPECT_EQ(screen.alerts_after("Test"),
              Texts{"Kestil - Error: The sound file could not be played."});
    // The spaces around the typed path are gone in the log.
    EXPECT_TRUE(screen.logged_part("Sound /gone.wav: "));
    // The first round beeps in place of the missing sound. Audible alert is then switched off, so
    // the second round shows its alert but adds no sound to the list.
    for (int round = 0; round < 2; ++round) {
        screen.click("Start");
        screen.advance(301);
        EXPECT_EQ(screen.take_alerts().size(), 1);
        EXPECT_EQ(screen.played, Texts{"beeps"}) << "the second round is not audible";
        screen.click("Audible alert");
    }
}

TEST(DesktopClock, IsDraggedRememberedAndHiddenAndDrawnOnceASecond) {
    EventsScreen screen;
    App& app = screen.start();
    MemoryWindow* clock = screen.window("Kestil Clock");
    EXPECT_EQ(clock->outer(), Rect::at({1660, 30}, {250, 60}));
    EXPECT_TRUE(clock->see_through && screen.shows("Sat, Mar 07, 2026\n09:04:20 AM"));
    const int presents = clock->presents;
    for (int i = 0; i < 200; ++i) screen.frame();
    // Two redraws in 200 frames: the clock is drawn when its second changes, not in each frame.
    EXPECT_EQ(clock->presents, presents + 2);

    screen.drag({1700, 50}, {1200, 500});
    screen.advance(1.1);
    // The drag moves by -500 and +450, from 1660, 30 to 1160, 480.
    EXPECT_EQ(screen.saved_store().clock_pos, (Vec2{1160, 480}));
    screen.double_click_at({1200, 500});
    EXPECT_FALSE(screen.saved_store().show_clock);
    EXPECT_EQ(screen.window("Kestil Clock"), nullptr);

    app.store.show_clock = true;
    screen.settle();
    // Hiding removed the old window, so the pointer has to be fetched again.
    clock = screen.window("Kestil Clock");
    EXPECT_TRUE(clock->see_through);
    app.store.clock_transparent = false;
    screen.settle();
    EXPECT_FALSE(clock->see_through);
    EXPECT_EQ(screen.pixel({1400, 490}), gui::rgb(32, 32, 32));

    // Windows puts minimized windows at this position. It must not be remembered as a place the
    // user chose.
    clock->set_outer_position({-32000, -32000});
    screen.frame();
    EXPECT_EQ(app.store.clock_pos, (Vec2{1160, 480}));
}

// One stored place lies left of the screen and the other beyond its lower right. The corrected
// place is also saved, so the next start does not meet the bad one again.
TEST(DesktopClock, ReturnsToItsFirstPlaceFromOneOffEveryMonitor) {
    for (const Vec2 stored : {Vec2{-1500, 30}, Vec2{5000, 4000}}) {
        EventsScreen screen;
        Store store = AppScreen::quiet_store();
        store.show_clock = true;
        store.clock_pos = stored;
        screen.start(store);
        screen.advance(1.1);
        EXPECT_EQ(screen.window("Kestil Clock")->outer().min, (Vec2{1660, 30})) << stored.x;
        EXPECT_EQ(screen.saved_store().clock_pos, (Vec2{1660, 30})) << stored.x;
    }
}

// Midnight turns March 31 into April 1. A calendar showing the current month moves on to April,
// while one stepped back stays on February. Clicking the month's name returns to the current
// month, so both cases reach May with one step; from February that step would give March.
TEST(Calendar, StepsByMonthsAndFollowsMidnightOnlyOnTheCurrentOne) {
    for (const bool stepped_back : {false, true}) {
        EventsScreen screen({}, {{2026, 3, 31}, 23, 59});
        screen.start_on("Calendar");
        const Rect first = screen.find("1", 1);
        EXPECT_NEAR(first.center().x, screen.find("Sun").center().x, 2);
        EXPECT_EQ(screen.pixel(screen.find("31").min - Vec2{9, 9}), gui::rgb(173, 216, 230));
        if (stepped_back) screen.click("<<");
        screen.advance(60);
        screen.click(stepped_back ? "February 2026" : "April 2026");
        screen.click(">>");
        EXPECT_TRUE(screen.shows("May 2026"));
    }
}

TEST(BackgroundMusic, PrefersTheUsersFileAndStaysOffAfterAFailure) {
    AppScreen screen;
    const Path own = screen.write_data("background.mp3", "");
    App& app = screen.start(AppScreen::quiet_store());
    toggle_background_music(app);
    EXPECT_TRUE(app.background_music);
    toggle_background_music(app);
    // The failed start leaves the music switched off and adds nothing to the played list, which
    // keeps the one entry from the first toggle.
    screen.music_error = "no audio output";
    toggle_background_music(app);
    EXPECT_FALSE(app.background_music);
    EXPECT_TRUE(screen.logged("Background music: no audio output"));
    EXPECT_EQ(screen.played, Texts{own.text()});
}

}  // namespace
}  // namespace kestil
