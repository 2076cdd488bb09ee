/*
 * Drives the backup tab and the automatic data backups through a simulated screen, by clicks,
 * typing and passing time. The tests write files and profiles below the screen's home first, start
 * the app, act, and then check what is shown, logged or left on disk. Real backups run beside the
 * frames, so their results are awaited with run_until and not expected in the next frame. Several
 * profiles set PromptBackupName=0, so that Run goes ahead without asking for a name.
 */
#include <gmock/gmock.h>

#include "core/backup/backup.h"
#include "core/backup/data_backup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

// Joins the file names in the profile's own order, each followed by a space, so one comparison
// checks both content and order.
std::string item_names(const App& app) {
    std::string names;
    for (const ProfileItem& item : app.backup.profile.items)
        names += Path(item.path).file_name() + " ";
    return names;
}

TEST(BackupTab, BrowsesSelectsAndRunsAFirstProfile) {
    AppScreen screen;
    for (const char* name : {"sub/inner", "b", "A", "c", "d"})
        screen.home.write(std::string("Desktop/") + name, name);
    App& app = screen.start_on("Backup");
    screen.click("A");
    // Shift extends the selection from A through b and c to d, and Ctrl then takes b out again, so
    // Add brings in A, c and d.
    screen.click("d", {.shift = true});
    screen.click("b", {.ctrl = true});
    screen.click("Add");
    screen.double_click("sub");
    // A double click opens a folder but adds a file, so inner joins the profile here. All and Add
    // then bring in only sub and b, because what the profile already holds is not added twice.
    screen.double_click("inner");
    screen.double_click("-Back-");
    screen.click("All");
    screen.click("Add");
    EXPECT_EQ(item_names(app), "A c d inner sub b ");
    // The profile's list shows full paths, which tells its entries from the bare names in the disk
    // list. Delete removes the selected c, and a double click removes d at once.
    screen.click((screen.home / "Desktop/c").text());
    screen.click("Delete");
    screen.double_click((screen.home / "Desktop/d").text());

    screen.click("Run");
    // A new profile must be named before it can run, and events.dat is refused as taken.
    screen.type("events.dat");
    screen.key(gui::Key::enter);
    EXPECT_TRUE(screen.shows("That name already exists. Use a different name."));
    screen.fill("backup name", "Mine");
    screen.click("OK");
    EXPECT_EQ(item_names(app), "A inner sub b ");
    // Naming the profile does not start a backup; that takes the second Run below.
    EXPECT_FALSE(app.backup.running_job);

    screen.click("Add Timestamp to Backup Name");
    screen.click("Run");
    // The spaces around the name are dropped and the colon, which a file name cannot hold, becomes
    // an underscore. The timestamp option was just switched off, so the archive is exactly
    // a_b.zip.
    screen.fill("backup name", " a:b ");
    screen.click("OK");
    screen.run_until([&] { return screen.shows("Backup Complete."); });
    EXPECT_THAT(screen.home.names("Documents/Backups"), testing::ElementsAre("a_b.zip"));
    // The option changed after the profile was named, so this also shows that the change reached
    // the disk.
    EXPECT_EQ(parse_backup_profile(screen.read_data("Backup Profiles/Mine")), app.backup.profile);
}

// Wide letters take more than the length of a name allows for.
TEST(BackupTab, AWideNameCanBeScrolledIntoViewWhole) {
    AppScreen screen;
    const std::string name(60, 'W');
    screen.home.write("Desktop/" + name, "");
    screen.start_on("Backup");
    const Rect list = screen.find("disk");
    // The drag takes the scroll bar along the list's bottom edge and ends 300 past its right side,
    // which scrolls as far as it goes. The end of the name must then lie inside the list.
    screen.drag({list.min.x + 20, list.max.y - 5}, {list.max.x + 300, list.max.y - 5});
    EXPECT_LT(screen.find(name).max.x, list.max.x);
}

TEST(BackupTab, ItsStatusLineCanBeReachedInASmallPanel) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    store.panel_size = Vec2{560, 340};
    screen.write_data("Backup Profiles/Empty", "[Files]\r\n[Options]\r\nPromptBackupName=0\r\n");
    screen.start_on("Backup", store);
    screen.click("Run");
    // With no files in the profile, Run gives only this message, which lies below what the small
    // panel shows at first.
    screen.scroll_to("backup tab", "Nothing to back up. Add files or folders first.");
    EXPECT_TRUE(screen.shows("All"));
}

TEST(BackupTab, ARunsResultComesIntoViewInASmallPanel) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    store.panel_size = Vec2{560, 400};
    const Path file = screen.home.write("Desktop/notes.txt", "notes");
    screen.write_data("Backup Profiles/One", "[Files]\r\nfile0=" + file.text() +
                                                 "\r\n[Options]\r\nPromptBackupName=0\r\n");
    App& app = screen.start_on("Backup", store);
    screen.click("Run");
    screen.run_until([&] { return !app.backup.running_job; });
    const Rect status = screen.find("Backup Complete.");
    // Clipping to the tab leaves a rectangle unchanged only when it lies wholly inside, so this
    // asks for the entire line and not just a part of it.
    EXPECT_EQ(status.clipped_to(screen.find("backup tab")), status);
}

// A run's progress changes in every frame, and must not pull the tab back from where the user
// scrolled it; its start and its result come into view.
TEST(BackupTab, ARunsProgressLeavesTheTabWhereTheUserScrolledIt) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.panel_floating = true;
    store.panel_size = Vec2{560, 400};
    App& app = screen.start_on("Backup", store);
    // The job is made by hand with no worker behind it, so its progress and result change only
    // when the test changes them.
    const auto job = std::make_shared<BackupJobState>();
    job->progress.files_total = 2;
    app.backup.running_job = job;
    screen.advance(1);
    const Rect tab = screen.find("backup tab");
    const Rect started = screen.find("Files:  0 Of 2 - 0%");
    EXPECT_EQ(started.clipped_to(tab), started);

    screen.move_to(tab.center());
    screen.wheel(20);
    // The status must really be out of view here, or the check after the next frame would prove
    // nothing.
    ASSERT_FALSE(screen.shows("Files:  0 Of 2 - 0%"));
    {
        // The job's mutex guards its progress and result; the block releases it before the next
        // frame is drawn.
        const std::lock_guard lock(job->mutex);
        job->progress.files_done = 1;
    }
    screen.advance(1);
    // One file of two is 50%, so this is the text that would appear if the progress had pulled the
    // tab back.
    EXPECT_FALSE(screen.shows("Files:  1 Of 2 - 50%"));

    {
        const std::lock_guard lock(job->mutex);
        job->result = Result<Path>(Path("C:/Backups/One.zip"));
    }
    screen.advance(1);
    const Rect result = screen.find("Backup Complete.");
    EXPECT_EQ(result.clipped_to(tab), result);
}

TEST(BackupTab, TheStatusTellsOfEmptyIncompleteAndFailedRuns) {
    AppScreen screen;
    screen.write_data("Backup Profiles/empty", "");
    // Lower-case section names and bare line feeds are read just like the forms that the other
    // tests write.
    screen.write_data("Backup Profiles/lost",
                      "[files]\nfile0=/no/such\n[options]\nPromptBackupName=0");
    // A file with the name of the backup folder keeps that folder from being made, so the first
    // run fails as a whole. Once it is removed the run completes, and the missing source is all
    // that is left to report.
    const Path in_the_way = screen.home.write("Documents/Backups", "");
    screen.start_on("Backup");
    screen.click("Run");
    screen.run_until([&] { return screen.shows("Backup failed (check log)."); });
    ASSERT_TRUE(platform::remove_file(in_the_way));
    screen.click("Run");
    screen.run_until([&] { return screen.shows("Backup Complete With Errors (check log)."); });
    EXPECT_TRUE(screen.logged("Not found: /no/such"));

    screen.click("profiles");
    screen.click("empty");
    screen.click("Run");
    EXPECT_TRUE(screen.shows("Nothing to back up. Add files or folders first."));
}

TEST(DataBackup, WhatEarlierRunsLeftGoesAtStartButNotWhatARunHolds) {
    AppScreen screen;
    const Path profile_part = screen.home.write("Documents/Backups/Mine.zip.part", "cut short");
    const Path data_part = screen.home.write(
        "Documents/Backups/Kestil Data/Kestil-data-20260301-120000.zip.part", "cut short");
    screen.home.write("Documents/Backups/Mine.zip", "kept");
    const Path held_path = screen.home / "Documents/Backups/Held.zip.part";
    // Held open for the whole test, as a backup being written would be. The clean-up must leave it
    // although its name marks it as a part.
    auto held = platform::File::open(held_path, platform::OpenMode::Exclusive);
    ASSERT_TRUE(held && held->write("being written"));
    // Waits until the clock has passed the held file's time. The app then starts later than the
    // file was written, so only the open handle can spare it, not its age.
    const std::int64_t written = platform::file_info(held_path)->modified_millis;
    while (platform::unix_millis() <= written) platform::sleep_millis(1);

    screen.start(AppScreen::quiet_store());
    screen.run_until([&] { return platform::is_missing(profile_part); });
    screen.run_until([&] { return platform::is_missing(data_part); });
    EXPECT_THAT(screen.home.names("Documents/Backups"),
                testing::ElementsAre("Held.zip.part", "Kestil Data", "Mine.zip"));
}

TEST(DataBackup, TheFirstCheckComesAfterFifteenSeconds) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.auto_backup = true;
    App& app = screen.start(store);
    // One second short of the first check nothing may be under way; the fifteenth second starts
    // it.
    screen.advance(14);
    EXPECT_FALSE(app.data_backup.data_backup_rx);
    screen.advance(1);
    screen.run_until([&] { return screen.logged_part("Data backup: "); });
    EXPECT_EQ(list_data_backups(data_backup_folder()).size(), 1U);
}

TEST(DataBackup, TellsOnceOfABackupDatedAheadOfTheClock) {
    constexpr double DAY = SECONDS_PER_DAY;
    AppScreen screen;
    screen.unix_millis_at_start = platform::unix_millis();
    // Five days ahead, so the date is still in the future at the last check, on day four.
    const auto ahead = platform::to_local(screen.unix_millis_at_start / 1000 + 5 * SECONDS_PER_DAY);
    screen.home.write("Documents/Backups/Kestil Data/Kestil-data-" +
                          format_time(*ahead, "%Y%m%d-%H%M%S") + ".zip",
                      "");
    Store store = AppScreen::quiet_store();
    store.auto_backup = true;
    App& app = screen.start(store);
    const auto count = [&](std::string_view part) {
        return std::ranges::count_if(
            app.log.lines, [&](std::string_view line) { return line.find(part) != line.npos; });
    };
    // The first backup comes at 15 seconds; "KB)" stands in the log line of each finished one.
    screen.advance(15);
    screen.run_until([&] { return count("KB)") == 1; });

    for (const double at : {2 * DAY, 4 * DAY}) {
        const auto newest = newest_data_backup_time(data_backup_folder());
        // Writes the notes again until their time is later than the newest backup's, so that the
        // coming check finds something changed.
        while (platform::file_info(screen.write_data("notes", "changed"))->modified_millis <=
               newest.value_or(0)) {
        }
        screen.advance(at - screen.now);
        // The count keeps the first round from ending before its backup has begun, while no job is
        // there yet.
        screen.run_until([&] { return !app.data_backup.data_backup_rx && count("KB)") > 1; });
    }
    // One backup at the start and one on each of the two later days, but the warning about the
    // date only once.
    EXPECT_EQ(count("KB)"), 3);
    EXPECT_EQ(count("Data backup: the newest backup is dated " +
                    format_time(*ahead, "%Y-%m-%d %H:%M:%S") + ", later than now"),
              1);
}

}  // namespace
}  // namespace kestil
