// What grows and what is left behind over a week of running: not a test of speed.
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "core/backup/data_backup.h"
#include "core/plugins/plugin_process.h"
#include "core/store/store_json.h"
#include "support/screen/week_of_use.h"

namespace kestil {
namespace {

using testing::UnorderedElementsAre;

constexpr int DAYS = 7;
// What the last day may hold beyond the first: the news pictures reach their bound, 120 textures of
// up to 145 KB, on the first day, and the log's lines go up and down by 3000 between days.
constexpr std::size_t MORE_HEAP_BYTES = 8 << 20;
// And beyond the third. The third and the last day end with about as many log lines. A week
// without a fault adds 0.7 MB here, most of it the note's undo history filling up to its 1000
// steps; one copy of each loaded feed kept (20 to 60 stories of 1 to 4 KB, about 25 loads a day)
// added 3.2 MB, and one plugin screen of a few hundred controls kept for each message 150 MB.
constexpr std::size_t MORE_HEAP_BYTES_AFTER_THE_THIRD_DAY = 2 << 20;
// A cached picture of more than a week goes at the first feed load a day after the last purge, so
// none is older than eight days.
constexpr std::int64_t LONGEST_KEPT_PICTURE_MILLIS = 8LL * 24 * 60 * 60 * 1000;
// The log's bounds, in memory and in its file.
constexpr std::size_t MOST_LOG_LINES = 6000;
constexpr std::size_t MOST_LOG_FILE_LINES = 6000;

void print_day(int day, const Holdings& held) {
    fmt::print(
        "day {}: heap {:.1f} MB, {} windows, {} alerts, {} pictures, {} icons, {} log lines ({} in "
        "the "
        "file), {} bytes queued by the plugin\n",
        day, static_cast<double>(held.heap_bytes) / 1e6, held.windows, held.alerts, held.pictures,
        held.icons, held.log_lines, held.log_file_lines, held.queued_plugin_bytes);
    std::fflush(stdout);
}

// The data folder and the archives' folder hold only what was asked for: no temporary file, no
// ".part", one archive for the nightly profile and the kept data backups.
void expect_only_what_was_asked_for(const AppScreen& screen, int day) {
    EXPECT_THAT(
        screen.home.names("Documents/Kestil"),
        UnorderedElementsAre("Backup Profiles", "Plugins", "kestil.json", "kestil-desk.log"))
        << "day " << day;
    EXPECT_THAT(screen.home.names("Documents/Kestil/Backup Profiles"),
                UnorderedElementsAre("Nightly", "events.dat"))
        << "day " << day;
    EXPECT_THAT(screen.home.names("Documents/Backups"),
                UnorderedElementsAre("Kestil Data", "Nightly.zip"))
        << "day " << day;
    const std::vector<std::string> data_backups =
        screen.home.names("Documents/Backups/Kestil Data");
    EXPECT_EQ(data_backups.size(), list_data_backups(data_backup_folder()).size()) << "day " << day;
    EXPECT_LE(data_backups.size(), WeekOfUse::KEPT_DATA_BACKUPS) << "day " << day;
}

TEST(Week, NothingGrowsAndNothingIsLeftBehind) {
    WeekOfUse week;
    week.start();
    std::vector<Holdings> days;
    for (int day = 1; day <= DAYS; ++day) {
        week.live_a_day();
        days.push_back(week.holdings());
        print_day(day, days.back());
        EXPECT_LE(days.back().log_lines, MOST_LOG_LINES) << "day " << day;
        EXPECT_LE(days.back().log_file_lines, MOST_LOG_FILE_LINES) << "day " << day;
        // The file keeps every line that the Log tab shows.
        EXPECT_GE(days.back().log_file_lines, days.back().log_lines) << "day " << day;
        expect_only_what_was_asked_for(week.screen, day);
        EXPECT_EQ(week.screen.saved_store(), week.screen.app->store) << "day " << day;
        const std::int64_t now = week.screen.app->host.unix_millis();
        EXPECT_EQ(std::ranges::count_if(
                      week.picture_cache_dates(),
                      [&](std::int64_t date) { return now - date > LONGEST_KEPT_PICTURE_MILLIS; }),
                  0)
            << "pictures older than eight days on day " << day;
    }

    const Holdings& first = days.front();
    const Holdings& last = days.back();
    EXPECT_LE(last.heap_bytes, first.heap_bytes + MORE_HEAP_BYTES);
    EXPECT_LE(last.heap_bytes, days[2].heap_bytes + MORE_HEAP_BYTES_AFTER_THE_THIRD_DAY);
    EXPECT_LE(last.windows, first.windows);
    EXPECT_LE(last.alerts, first.alerts);
    EXPECT_LE(last.pictures, NewsState::MOST_KEPT_PICTURES);
    EXPECT_LE(last.icons, first.icons);
    EXPECT_LE(last.queued_plugin_bytes, PLUGIN_QUEUE_BYTES);

    const AppScreen& screen = week.screen;
    EXPECT_EQ(list_data_backups(data_backup_folder()).size(), WeekOfUse::KEPT_DATA_BACKUPS);
    // The files change every day, so a data backup is due once a day.
    EXPECT_EQ(week.logged_counts["Data backup: "], DAYS);

    // Every failure was told, and none as a success.
    std::map<std::string, int>& logged = week.logged_counts;
    EXPECT_GT(week.feed_failures(), 0);
    EXPECT_GT(week.feed_downloads(), week.feed_failures());
    EXPECT_EQ(week.nightly_runs, DAYS);
    EXPECT_GT(week.nightly_runs_with_a_folder_away, 0);
    EXPECT_EQ(logged[WeekOfUse::FEED_FAILURE_LOGGED], week.feed_failures());
    EXPECT_EQ(logged[WeekOfUse::FEED_LOAD_LOGGED], week.feed_downloads() - week.feed_failures());
    EXPECT_EQ(logged["Not found: "], week.nightly_runs_with_a_folder_away);
    EXPECT_EQ(logged["Backup Created: "], week.nightly_runs);
    for (std::size_t night = 0; night < week.nightly_statuses.size(); ++night) {
        const bool away = night % WeekOfUse::FOLDER_AWAY_EVERY == 0;
        EXPECT_EQ(week.nightly_statuses[night],
                  away ? "Backup Complete With Errors (check log)." : "Backup Complete.")
            << "night " << night + 1;
    }
    EXPECT_EQ(logged["Data backup failed"], 0);
    EXPECT_EQ(logged["SaveConfig File I/O Error"], 0);

    fmt::print(
        "slowest frame {:.1f} ms; {} feed loads, {} failed; {} data backups; {} nightly runs, "
        "{} with a folder away\n",
        screen.slowest_frame_seconds * 1000, logged[WeekOfUse::FEED_LOAD_LOGGED],
        week.feed_failures(), logged["Data backup: "], week.nightly_runs,
        week.nightly_runs_with_a_folder_away);
    fmt::print("left in the data folder: {}\nleft in the archives' folder: {}\n",
               fmt::join(screen.home.names("Documents/Kestil"), ", "),
               fmt::join(screen.home.names("Documents/Backups/Kestil Data"), ", "));
}

}  // namespace
}  // namespace kestil
