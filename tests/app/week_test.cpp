// A week of ordinary use in a few minutes, on the hand-driven clock, with real workers, files and a
// real plugin. It is a test of what grows and of what is left behind, not of speed.
#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/backup/data_backup.h"
#include "core/backup/profiles.h"
#include "core/events/events_file.h"
#include "core/store/store_json.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/linux/heap.h"
#include "support/screen/app_screen.h"
#include "support/test_paths.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

constexpr int DAYS = 3;
constexpr int PADS = 10;
constexpr int ICONS_PER_PAD = 50;
constexpr std::uint32_t KEPT_DATA_BACKUPS = 3;
constexpr int STORIES = 10;
constexpr int MINUTES_A_DAY = 24 * 60;
// A day begins when the test does. The user is at the desk from its 8th hour to its 22nd, and
// leaves the reminders of the night unanswered.
constexpr int FIRST_MINUTE_AT_DESK = 8 * 60;
constexpr int LAST_MINUTE_AT_DESK = 22 * 60;
constexpr int NOTE_EDIT_MINUTES = 5;
constexpr int NEWS_REFRESH_MINUTES = 30;
constexpr int QUICK_LAUNCH_MINUTES = 47;
constexpr int COUNTDOWN_MINUTES = 180;
constexpr int PLUGIN_VISIT_MINUTES = 60;
constexpr int NIGHTLY_RUN_MINUTE = 2 * 60;
// Every so many feed downloads, one fails; every so many nights, the profile's second folder is away.
constexpr int FEED_FAILURE_EVERY = 7;
constexpr int FOLDER_AWAY_EVERY = 3;

// What day 7 may hold beyond day 1.
constexpr std::size_t MORE_HEAP_BYTES = 8 << 20;
// The log's bounds, in memory and in its file.
constexpr std::size_t MOST_LOG_LINES = 6000;
constexpr std::size_t MOST_LOG_FILE_LINES = 6000;

const std::string FEED = "http://week.test/feed";
const std::string PICTURES = "http://week.test/picture/";

// Stands in for the web: each download of the feed is a new edition, with new pictures for some of
// its stories. Workers may outlive the test, so they share it.
class ChangingSite {
public:
    Result<std::string> get(const std::string& address) {
        const std::lock_guard lock(mutex_);
        if (address.starts_with(PICTURES)) return picture_;
        if (address != FEED) return Error{"Not found."};
        if (++editions_ % FEED_FAILURE_EVERY == 0) {
            ++failures_;
            return Error{"Could not connect: the network is down"};
        }
        std::string items;
        for (int story = 0; story < STORIES; ++story) {
            // A third of the stories change their picture with each edition.
            const int picture = story % 3 == editions_ % 3 ? editions_ : 0;
            items += fmt::format(
                "<item><title>Story {0} of edition {1}</title><guid>{1}-{0}</guid>"
                "<link>http://week.test/{1}/{0}</link><image>{2}{0}-{3}.png</image></item>",
                story, editions_, PICTURES, picture);
        }
        return fmt::format("<rss><channel><title>Week</title>{}</channel></rss>", items);
    }

    int failures() {
        const std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    std::mutex mutex_;
    std::string picture_ =
        *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures/flag.png");
    int editions_ = 0;
    int failures_ = 0;
};

// What the program holds at the end of a day.
struct Holdings {
    std::size_t heap_bytes = 0;
    std::size_t windows = 0;
    std::size_t alerts = 0;
    std::size_t pictures = 0;
    std::size_t icons = 0;
    std::size_t log_lines = 0;
    std::size_t log_file_lines = 0;
};

Store week_store() {
    Store store;
    store.auto_backup = true;
    store.auto_backup_keep = KEPT_DATA_BACKUPS;
    store.news_custom = {{"Week", FEED}};
    store.news_selected = FEED;
    store.plugins_enabled = {"ticker"};
    store.pads.clear();
    for (int pad = 0; pad < PADS; ++pad) {
        Pad& added = store.pads.emplace_back();
        added.name = fmt::format("Pad {}", pad);
        added.pos = Vec2{static_cast<float>(pad * 190), 0};
        for (int icon = 0; icon < ICONS_PER_PAD; ++icon) {
            added.items.push_back({.name = fmt::format("Tool {}-{}", pad, icon),
                                   .cmdline = fmt::format("/opt/tools/tool{}-{}", pad, icon)});
        }
    }
    return store;
}

class Week : public testing::Test {
protected:
    Week() {
        // The clock starts now, so that the times of the files the program writes agree with it.
        screen.unix_millis_at_start = platform::unix_seconds() / 60 * 60'000;
        screen.host.download = [web = site](std::string_view address, std::size_t) {
            return web->get(std::string(address));
        };

        ScheduledEvent reminder{.msg = "Stand up and stretch",
                                .time = {{2026, 1, 5}, 0, 0},
                                .freq = std::string(REPEATER),
                                .type = std::string(REMINDER_EVENT),
                                .rptper = 0,
                                .perst = 0,
                                .perend = LAST_HOUR + 1};
        screen.write_data("Backup Profiles/events.dat", write_events_text({reminder}));

        screen.home.write("Documents/Work/plan.txt", "plan");
        screen.home.write("Documents/Photos/cat.jpg", std::string(20'000, 'c'));
        screen.home.write("Away/letter.txt", "letter");
        const BackupProfile nightly{
            .items = {{(screen.home / "Documents/Work").text(), ProfileItemKind::Folder},
                      {(screen.home / "Documents/Photos").text(), ProfileItemKind::Folder},
                      {(screen.home / "Away").text(), ProfileItemKind::Folder}},
            .prompt_backup_name = false,
            .datetime_in_backup_name = false};
        screen.write_data("Backup Profiles/Nightly", backup_profile_text(nightly));

        screen.write_data("Plugins/ticker/plugin.json", test_plugin_manifest("ticking"));
        screen.write_data("Plugins/ticker/script.txt", "");
    }

    App& app() { return *screen.app; }

    void minute(int day, int minute_of_day) {
        screen.advance(60);
        wait_for_workers();
        const bool at_desk =
            minute_of_day >= FIRST_MINUTE_AT_DESK && minute_of_day < LAST_MINUTE_AT_DESK;
        if (minute_of_day == NIGHTLY_RUN_MINUTE) run_nightly_backup(day);
        answer_alerts();
        if (!at_desk) return;
        if (minute_of_day % NEWS_REFRESH_MINUTES == 0) read_news();
        if (minute_of_day % NOTE_EDIT_MINUTES == 0) edit_note(minute_of_day);
        if (minute_of_day % QUICK_LAUNCH_MINUTES == 0) quick_launch();
        if (minute_of_day % COUNTDOWN_MINUTES == 0) start_countdown();
        if (minute_of_day % PLUGIN_VISIT_MINUTES == 0) visit_plugin();
    }

    // The data backups and a run of a profile: the program's own workers, on real threads.
    void wait_for_workers() {
        if (app().data_backup.data_backup_rx || app().backup.running_job)
            screen.run_until([&] {
                return !app().data_backup.data_backup_rx && !app().backup.running_job;
            });
    }

    void answer_alerts() {
        while (screen.shows("OK")) screen.click("OK");
    }

    void read_news() {
        screen.click("News");
        screen.run_until([&] { return !app().news.loading; });
        screen.click("Notebook");
    }

    void edit_note(int minute_of_day) {
        screen.click("Notebook");
        screen.click("note editor");
        screen.key(gui::Key::end, {.ctrl = true});
        screen.type(fmt::format("{:02}:{:02} ", minute_of_day / 60, minute_of_day % 60));
        if (app().store.notebook[0].text.size() > 2000) {
            screen.key(gui::Key::a, {.ctrl = true});
            screen.type("Fresh page ");
        }
    }

    void quick_launch() {
        screen.hotkey(vk::SPACE);
        screen.type("tool 3");
        screen.key(gui::Key::escape);
    }

    void start_countdown() {
        screen.click("Events");
        screen.fill("minutes", "1");
        screen.click("Start");
        screen.click("Notebook");
    }

    void visit_plugin() {
        screen.click("Test");
        screen.run_until([&] { return screen.shows_part("Tick "); });
        screen.click("Notebook");
    }

    void run_nightly_backup(int day) {
        const Path away = screen.home / "Away";
        const Path moved = screen.home / "Away, unplugged";
        const bool unplugged = day % FOLDER_AWAY_EVERY == 1;
        if (unplugged) ASSERT_TRUE(platform::rename_over(away, moved));
        screen.click("Backup");
        if (app().backup.current_name != "Nightly") {
            screen.click("profiles");
            screen.click("Nightly");
        }
        screen.click("Run");
        screen.run_until([&] { return !app().backup.running_job; });
        EXPECT_TRUE(screen.shows(unplugged ? "Backup Complete With Errors (check log)."
                                           : "Backup Complete."))
            << "night of day " << day;
        screen.click("Notebook");
        if (unplugged) ASSERT_TRUE(platform::rename_over(moved, away));
        ++nightly_runs;
        if (unplugged) ++nightly_failures;
    }

    Holdings holdings() {
        Holdings held{
            .heap_bytes = live_heap_bytes(),
            .windows = screen.display.windows.size(),
            .alerts = app().events.alerts.size(),
            .pictures = app().news.pictures.size(),
            .log_lines = app().log.lines.size(),
        };
        const std::string log = *platform::read_file(app().log.file);
        held.log_file_lines = static_cast<std::size_t>(std::ranges::count(log, '\n'));
        return held;
    }

    // Every line ever logged, by watching the log grow.
    void collect_log() {
        const LogBuffer& log = app().log;
        for (std::uint64_t line = std::max(log_seen, log.dropped);
             line < log.dropped + log.lines.size(); ++line) {
            const std::string& text = log.lines[line - log.dropped];
            for (auto& [part, count] : logged_counts) count += text.find(part) != text.npos;
        }
        log_seen = log.dropped + log.lines.size();
    }

    std::vector<std::string> names_in(std::string_view folder) const {
        return screen.home.names(folder);
    }

    AppScreen screen;
    std::shared_ptr<ChangingSite> site = std::make_shared<ChangingSite>();
    int nightly_runs = 0;
    int nightly_failures = 0;
    std::uint64_t log_seen = 0;
    std::map<std::string, int> logged_counts{
        {"News: Week: ", 0},       {" stories from Week", 0},
        {"Not found: ", 0},        {"Backup Created: ", 0},
        {"Data backup: ", 0},      {"SaveConfig File I/O Error", 0},
        {"Kestil crashed", 0},
    };
};

TEST_F(Week, NothingGrowsAndNothingIsLeftBehind) {
    screen.start(week_store());
    visit_plugin();

    std::vector<Holdings> days;
    for (int day = 1; day <= DAYS; ++day) {
        for (int minute_of_day = 0; minute_of_day < MINUTES_A_DAY; ++minute_of_day) {
            minute(day, minute_of_day);
            collect_log();
            if (HasFatalFailure()) return;
        }
        days.push_back(holdings());
        const Holdings& today = days.back();
        fmt::print("day {}: heap {:.1f} MB, {} windows, {} alerts, {} pictures, {} log lines "
                   "({} in the file)\n",
                   day, today.heap_bytes / 1e6, today.windows, today.alerts, today.pictures,
                   today.log_lines, today.log_file_lines);
    }

    const Holdings& first = days.front();
    const Holdings& last = days.back();
    EXPECT_LE(last.heap_bytes, first.heap_bytes + MORE_HEAP_BYTES);
    EXPECT_LE(last.windows, first.windows);
    EXPECT_LE(last.alerts, first.alerts);
    EXPECT_LE(last.pictures, first.pictures + STORIES);
    EXPECT_LE(last.log_lines, MOST_LOG_LINES);
    EXPECT_LE(last.log_file_lines, MOST_LOG_FILE_LINES);

    EXPECT_THAT(names_in("Documents/Kestil"),
                testing::UnorderedElementsAre("Backup Profiles", "Plugins", "kestil.json",
                                              "kestil-desk.log"));
    EXPECT_THAT(names_in("Documents/Kestil/Backup Profiles"),
                testing::UnorderedElementsAre("Nightly", "events.dat"));
    EXPECT_THAT(names_in("Documents/Backups"),
                testing::UnorderedElementsAre("Kestil Data", "Nightly.zip"));
    EXPECT_EQ(names_in("Documents/Backups/Kestil Data").size(), KEPT_DATA_BACKUPS);
    EXPECT_EQ(list_data_backups(data_backup_folder()).size(), KEPT_DATA_BACKUPS);

    screen.advance(2);
    const Result<Store> saved = read_store_json(screen.read_data("kestil.json"));
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, app().store);

    EXPECT_EQ(logged_counts["News: Week: "], site->failures());
    EXPECT_EQ(logged_counts["Not found: "], nightly_failures);
    EXPECT_EQ(logged_counts["Backup Created: "], nightly_runs);
    EXPECT_EQ(logged_counts["SaveConfig File I/O Error"], 0);
    EXPECT_EQ(logged_counts["Kestil crashed"], 0);
    fmt::print("slowest frame {:.1f} ms; {} feed loads, {} failed; {} data backups; {} nightly "
               "runs, {} with a folder away\n",
               screen.slowest_frame_seconds * 1000, logged_counts[" stories from Week"], site->failures(),
               logged_counts["Data backup: "], nightly_runs, nightly_failures);
}

}  // namespace
}  // namespace kestil
