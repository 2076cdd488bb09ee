#include "support/screen/week_of_use.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include <fmt/core.h>

#include "core/backup/profiles.h"
#include "core/events/events_file.h"
#include "core/plugins/plugin_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/linux/heap.h"
#include "support/test_paths.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

constexpr int PADS = 10;
constexpr int STORIES = 10;
constexpr int ICONS_PER_PAD = 50;
// The user is at the desk from a day's 8th hour to its 22nd, and leaves the reminders of the night
// unanswered.
constexpr int FIRST_MINUTE_AT_DESK = 8 * 60;
constexpr int LAST_MINUTE_AT_DESK = 22 * 60;
constexpr int NOTE_EDIT_MINUTES = 5;
constexpr std::size_t LONGEST_NOTE = 2000;
constexpr int NEWS_VISIT_MINUTES = 30;
constexpr int QUICK_LAUNCH_MINUTES = 47;
constexpr int COUNTDOWN_MINUTES = 180;
constexpr int PLUGIN_VISIT_MINUTES = 60;
constexpr int NIGHTLY_RUN_MINUTE = 2 * 60;
// Every so many feed downloads, one fails.
constexpr int FEED_FAILURE_EVERY = 7;

const std::string FEED = "http://week.test/feed";
const std::string PICTURES = "http://week.test/picture/";

Store week_store() {
    Store store;
    store.auto_backup = true;
    store.auto_backup_keep = WeekOfUse::KEPT_DATA_BACKUPS;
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

}  // namespace

// Stands in for the web: each download of the feed is a new edition, with new pictures for a third
// of its stories. Workers may outlive the week, so they share it.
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
            const int picture = story % 3 == editions_ % 3 ? editions_ : 0;
            items += fmt::format(
                "<item><title>Story {0} of edition {1}</title><guid>{1}-{0}</guid>"
                "<link>http://week.test/{1}/{0}</link><image>{2}{0}-{3}.png</image></item>",
                story, editions_, PICTURES, picture);
        }
        return fmt::format("<rss><channel><title>Week</title>{}</channel></rss>", items);
    }

    int editions() {
        const std::lock_guard lock(mutex_);
        return editions_;
    }

    int failures() {
        const std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    std::mutex mutex_;
    std::string picture_ = *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures/flag.png");
    int editions_ = 0;
    int failures_ = 0;
};

WeekOfUse::WeekOfUse() : site_(std::make_shared<ChangingSite>()) {
    for (const char* part :
         {"News: Week: ", " stories from Week", "Not found: ", "Backup Created: ", "Data backup: ",
          "Data backup failed", "SaveConfig File I/O Error"}) {
        logged_counts[part] = 0;
    }
    // The clock starts now, so that the times of the files that the program writes agree with it.
    screen.unix_millis_at_start = platform::unix_seconds() / 60 * 60'000;
    screen.host.download = [web = site_](std::string_view address, std::size_t) {
        return web->get(std::string(address));
    };

    const ScheduledEvent reminder{.msg = "Stand up and stretch",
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

WeekOfUse::~WeekOfUse() {
    if (screen.app) screen.exit();
}

void WeekOfUse::start() {
    screen.start(week_store());
    visit_plugin();
}

void WeekOfUse::live_a_day() {
    ++day_;
    for (int minute_of_day = 0; minute_of_day < MINUTES_A_DAY; ++minute_of_day) {
        minute(minute_of_day);
        collect_log();
    }
}

void WeekOfUse::minute(int minute_of_day) {
    screen.advance(60);
    wait_for_workers();
    if (minute_of_day == NIGHTLY_RUN_MINUTE) run_nightly_backup();
    if (minute_of_day < FIRST_MINUTE_AT_DESK || minute_of_day >= LAST_MINUTE_AT_DESK) return;
    answer_alerts();
    if (minute_of_day % NEWS_VISIT_MINUTES == 0) read_news();
    if (minute_of_day % NOTE_EDIT_MINUTES == 0) edit_note(minute_of_day);
    if (minute_of_day % QUICK_LAUNCH_MINUTES == 0) quick_launch();
    if (minute_of_day % COUNTDOWN_MINUTES == 0) start_countdown();
    if (minute_of_day % PLUGIN_VISIT_MINUTES == 0) visit_plugin();
}

void WeekOfUse::wait_for_workers() {
    if (app().data_backup.data_backup_rx || app().backup.running_job) {
        screen.run_until(
            [&] { return !app().data_backup.data_backup_rx && !app().backup.running_job; });
    }
}

void WeekOfUse::answer_alerts() {
    while (screen.shows("OK")) screen.click("OK");
}

void WeekOfUse::read_news() {
    screen.click("News");
    screen.run_until([&] { return !app().news.loading; });
    screen.click("Notebook");
}

void WeekOfUse::edit_note(int minute_of_day) {
    screen.click("Notebook");
    screen.click("note editor");
    screen.key(gui::Key::end, {.ctrl = true});
    screen.type(fmt::format("{:02}:{:02} ", minute_of_day / 60, minute_of_day % 60));
    if (app().store.notebook[0].text.size() > LONGEST_NOTE) {
        screen.key(gui::Key::a, {.ctrl = true});
        screen.type("Fresh page ");
    }
}

void WeekOfUse::quick_launch() {
    screen.hotkey(vk::SPACE);
    screen.type("tool 3");
    screen.key(gui::Key::escape);
}

void WeekOfUse::start_countdown() {
    screen.click("Events");
    screen.fill("minutes", "1");
    screen.click("Start");
    screen.click("Notebook");
}

void WeekOfUse::visit_plugin() {
    screen.click("Test");
    screen.run_until([&] { return screen.shows_part("Tick "); });
    screen.click("Notebook");
}

void WeekOfUse::run_nightly_backup() {
    const Path away = screen.home / "Away";
    const Path unplugged = screen.home / "Away, unplugged";
    const bool folder_away = day_ % FOLDER_AWAY_EVERY == 1;
    if (folder_away && !platform::rename_over(away, unplugged))
        throw std::runtime_error("could not unplug the folder");
    screen.click("Backup");
    if (app().backup.current_name != "Nightly") {
        screen.click("profiles");
        screen.click("Nightly");
    }
    screen.click("Run");
    screen.run_until([&] { return !app().backup.running_job; });
    nightly_statuses.push_back(app().backup.status);
    screen.click("Notebook");
    if (folder_away && !platform::rename_over(unplugged, away))
        throw std::runtime_error("could not plug the folder back");
    ++nightly_runs;
    nightly_runs_with_a_folder_away += folder_away;
}

void WeekOfUse::collect_log() {
    const LogBuffer& log = app().log;
    for (std::uint64_t line = std::max(log_seen_, log.dropped);
         line < log.dropped + log.lines.size(); ++line) {
        const std::string& text = log.lines[line - log.dropped];
        for (auto& [part, count] : logged_counts) count += text.find(part) != text.npos;
    }
    log_seen_ = log.dropped + log.lines.size();
}

Holdings WeekOfUse::holdings() {
    Holdings held{
        .heap_bytes = live_heap_bytes(),
        .windows = screen.display.windows.size(),
        .alerts = app().events.alerts.size(),
        .pictures = app().news.pictures.size(),
        .icons = app().icon_cache.held(),
        .log_lines = app().log.lines.size(),
    };
    for (const auto& [key, process] : app().plugin_host.plugin_processes)
        held.queued_plugin_bytes += process->queued_bytes();
    const Result<std::string> log = platform::read_file(app().log.file);
    if (log) held.log_file_lines = static_cast<std::size_t>(std::ranges::count(*log, '\n'));
    return held;
}

int WeekOfUse::feed_downloads() const {
    return site_->editions();
}

int WeekOfUse::feed_failures() const {
    return site_->failures();
}

}  // namespace kestil
