/*
 * Plays a user at the desk through simulated days, minute by minute, against the running program.
 * The constructor writes the files that the program finds at its start, `start` launches it with a
 * filled store, and only then can `live_a_day` run, since its steps reach into the live app. Each
 * minute moves the clock, waits for running backups, redates changed files, acts as the user and
 * counts new log lines. Downloads are answered by a local site that workers share, so its state
 * sits behind a mutex.
 */
#include "support/screen/week_of_use.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include <fmt/core.h>
#include <stb_image_write.h>

#include "core/backup/profiles.h"
#include "core/events/events_file.h"
#include "core/news/picture_cache.h"
#include "core/plugins/plugin_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/linux/heap.h"
#include "support/test_paths.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

constexpr int PADS = 10;
constexpr int ICONS_PER_PAD = 50;
// The user is at the desk from a day's 8th hour to its 22nd, and leaves the reminders of the night
// unanswered.
constexpr int FIRST_MINUTE_AT_DESK = 8 * 60;
// Exclusive: the last minute with a user is 1319, which is 21:59.
constexpr int LAST_MINUTE_AT_DESK = 22 * 60;
constexpr int NOTE_EDIT_MINUTES = 5;
// A note grows by a sentence, every other one bold, until it is this long and begins again.
constexpr std::size_t LONGEST_NOTE = 20'000;
constexpr std::string_view SENTENCE =
    "Called the supplier about the delivery, moved the review to Thursday and wrote down what "
    "the team asked for. ";
constexpr int NEWS_VISIT_MINUTES = 30;
constexpr int EARLIER_PICTURES = 20;
constexpr std::int64_t EARLIER_PICTURES_AGE_MILLIS = 156LL * 60 * 60 * 1000;  // six and a half days
// At every so many visits to the News tab, the other feed is read.
constexpr int OTHER_FEED_EVERY = 4;
// Does not divide the hour, so the launches wander through it: the first of a day comes at minute
// 517 (08:37), the next at 564 (09:24).
constexpr int QUICK_LAUNCH_MINUTES = 47;
// Within the hours at the desk this gives five a day, at minutes 540, 720, 900, 1080 and 1260.
constexpr int COUNTDOWN_MINUTES = 180;
constexpr int PLUGIN_VISIT_MINUTES = 60;
constexpr int NIGHTLY_RUN_MINUTE = 2 * 60;
// Every so many feed downloads, one fails.
constexpr int FEED_FAILURE_EVERY = 7;

// A feed of the sizes that sites send: 20 to 60 stories whose descriptions hold 1 to 4 KB of HTML.
// Each edition brings a few new stories with new pictures and keeps the older ones.
constexpr int FEWEST_STORIES = 20;
constexpr int MOST_STORIES = 60;
constexpr std::size_t SHORTEST_DESCRIPTION = 1024;
constexpr std::size_t LONGEST_DESCRIPTION = 4096;
constexpr int NEW_STORIES_AN_EDITION = 4;

struct WeekFeed {
    std::string_view name;
    std::string_view address;
};
// A feed's place here is also its index into `editions_`, and it sets the range of its story
// numbers.
constexpr WeekFeed FEEDS[] = {{"Week", "http://week.test/feed"},
                              {"World", "http://week.test/world"}};
const std::string PICTURES = "http://week.test/picture/";

// Photographs of several kinds, each of 100 KB to 1 MB: noise over a gradient, which the encoders
// cannot make much smaller than the pixels.
struct PictureKind {
    char format;  // 'j' JPEG, 'p' PNG, 'b' BMP
    int width;
    int height;
    int channels;
};
// The sizes must keep the encoded bytes within the two limits below. A BMP is not compressed, so
// 480 x 500 x 4 gives 960,000 bytes and a short header, just under the upper one.
constexpr PictureKind PICTURE_KINDS[] = {
    {'j', 640, 480, 3}, {'j', 400, 300, 3}, {'p', 320, 240, 3},
    {'p', 300, 400, 4}, {'b', 300, 200, 3}, {'b', 480, 500, 4},
};
constexpr std::size_t SMALLEST_PICTURE = 100'000;
constexpr std::size_t LARGEST_PICTURE = 1'000'000;

// The same kind and seed give the same pixels on every run. A picture outside the size limits
// throws, so an unfit entry in the table shows as soon as the site is built.
std::string encoded_picture(const PictureKind& kind, std::uint32_t seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kind.width) * kind.height *
                                     kind.channels);
    std::uint32_t noise = seed;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Unsigned arithmetic wraps here by design. Only the top 8 bits are used below, as the low
        // bits of such a generator repeat after short periods.
        noise = noise * 1'664'525 + 1'013'904'223;
        // The column of the pixel that byte `i` belongs to: with 3 channels and a width of 300,
        // byte 450 is in column 150, and byte 900 starts the second row at column 0.
        const std::size_t x = i / kind.channels % kind.width;
        // Gradient and noise may add up to more than a byte holds, and the mask lets them wrap:
        // 254 + 255 = 509 becomes 253.
        pixels[i] = static_cast<std::uint8_t>((x * 255 / kind.width + (noise >> 24)) & 0xFF);
    }
    std::string bytes;
    // The encoders hand over their output in pieces, so this appends. It captures nothing, because
    // they take a plain function pointer; the string comes in through `to`.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<std::size_t>(size));
    };
    constexpr int JPEG_QUALITY = 90;
    if (kind.format == 'j') {
        stbi_write_jpg_to_func(append, &bytes, kind.width, kind.height, kind.channels,
                               pixels.data(), JPEG_QUALITY);
    } else if (kind.format == 'p') {
        stbi_write_png_to_func(append, &bytes, kind.width, kind.height, kind.channels,
                               pixels.data(), kind.width * kind.channels);
    } else {
        stbi_write_bmp_to_func(append, &bytes, kind.width, kind.height, kind.channels,
                               pixels.data());
    }
    if (bytes.size() < SMALLEST_PICTURE || bytes.size() > LARGEST_PICTURE)
        throw std::runtime_error(fmt::format("a picture of {} bytes", bytes.size()));
    return bytes;
}

// Deterministic HTML of about `size` bytes, with the markup of a news site.
std::string description(int story, std::size_t size) {
    // Adds whole paragraphs until the size is reached, so the result may run over by part of one
    // but never ends inside a tag.
    std::string html;
    for (int paragraph = 0; html.size() < size; ++paragraph) {
        html += fmt::format(
            "<p>Paragraph {0} of story {1}: the council <b>agreed</b> on the plan &amp; the "
            "budget after a long <i>debate</i>, said <a href=\"http://week.test/people/{0}\">"
            "the mayor</a>, and work begins in the spring.</p>",
            paragraph, story);
    }
    return html;
}

// Ten pads of fifty icons with both feeds known and the first one selected. The plugin's name is
// that of the folder which the constructor of `WeekOfUse` fills under Plugins.
Store week_store() {
    Store store;
    store.auto_backup = true;
    store.auto_backup_keep = WeekOfUse::KEPT_DATA_BACKUPS;
    for (const WeekFeed& feed : FEEDS)
        store.news_custom.push_back({std::string(feed.name), std::string(feed.address)});
    store.news_selected = FEEDS[0].address;
    store.plugins_enabled = {"ticker"};
    // Makes the number of pads exactly `PADS`, whatever a new store begins with.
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

// Stands in for the web: each download of a feed is a new edition, with new stories and pictures.
// Workers may outlive the week, so they share it.
class ChangingSite {
public:
    // Encodes each picture once, with a seed of its own, so that `get` only has to copy bytes.
    ChangingSite() {
        std::uint32_t seed = 1;
        for (const PictureKind& kind : PICTURE_KINDS)
            pictures_.push_back(encoded_picture(kind, seed++));
    }

    // Picture addresses are answered first and touch no counter. There are endless addresses but
    // few pictures: 64 and 70 both give entry 4 of the six.
    Result<std::string> get(const std::string& address) {
        const std::lock_guard lock(mutex_);
        if (address.starts_with(PICTURES)) {
            const std::size_t number = std::stoul(address.substr(PICTURES.size()));
            return pictures_[number % pictures_.size()];
        }
        const auto feed = std::ranges::find(FEEDS, address, &WeekFeed::address);
        if (feed == std::end(FEEDS)) return Error{"Not found."};
        // The count runs over both feeds and includes the failed downloads, so the 7th, 14th and
        // 21st fail. A failure returns before the edition is raised and so uses none up.
        if (++downloads_ % FEED_FAILURE_EVERY == 0) {
            ++failures_;
            return Error{"Could not connect: the network is down"};
        }
        const int edition = ++editions_[feed - std::begin(FEEDS)];
        // The `+ 1` makes the upper bound reachable. Edition 1 has 20 + 17 = 37 stories, edition 3
        // has 20 + 51 % 41 = 30.
        const int stories = FEWEST_STORIES + (edition * 17) % (MOST_STORIES - FEWEST_STORIES + 1);
        // Numbered so that the newest comes first and two feeds never share a story.
        const int newest = edition * NEW_STORIES_AN_EDITION + MOST_STORIES +
                           static_cast<int>(feed - std::begin(FEEDS)) * 1'000'000;
        std::string items;
        // Edition 1 of the first feed runs from story 64 down to 28, edition 2 from 68 down to 15.
        // Adding `MOST_STORIES` to `newest` keeps the numbers above zero even in the longest early
        // edition.
        for (int story = newest; story > newest - stories; --story) {
            // Depends on the story alone, so a story keeps its text from one edition to the next.
            // Story 64 asks for 1024 + 24,896 % 3072 = 1344 bytes.
            const std::size_t size =
                SHORTEST_DESCRIPTION + static_cast<std::size_t>(story * 389) %
                                           (LONGEST_DESCRIPTION - SHORTEST_DESCRIPTION);
            items += fmt::format(
                "<item><title>Story {0} of {1}</title><guid>{1}-{0}</guid>"
                "<link>http://week.test/{1}/{0}</link><image>{2}{0}</image>"
                "<description><![CDATA[{3}]]></description></item>",
                story, feed->name, PICTURES, description(story, size));
        }
        return fmt::format("<rss><channel><title>{}</title>{}</channel></rss>", feed->name, items);
    }

    // Counts the failed downloads too.
    int downloads() {
        const std::lock_guard lock(mutex_);
        return downloads_;
    }

    int failures() {
        const std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> pictures_;
    int downloads_ = 0;
    int editions_[std::size(FEEDS)] = {};
    int failures_ = 0;
};

// All files must be in place before `start`. The clock is set before the cached pictures are
// dated, as their age is taken from it, and it is cut to a whole minute: 125 seconds become
// 120,000 milliseconds.
WeekOfUse::WeekOfUse() : site_(std::make_shared<ChangingSite>()) {
    for (const char* part :
         {FEED_FAILURE_LOGGED, FEED_LOAD_LOGGED, "Not found: ", "Backup Created: ", "Data backup: ",
          "Data backup failed", "SaveConfig File I/O Error"}) {
        // `collect_log` counts just the parts that have an entry, and a part that never turns up
        // then reads as 0.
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
    // No name is asked for and no date goes into it, so the run needs no further answer and each
    // night meets the archive of the night before. "Away" is the folder that `run_nightly_backup`
    // renames.
    const BackupProfile nightly{
        .items = {{(screen.home / "Documents/Work").text(), ProfileItemKind::Folder},
                  {(screen.home / "Documents/Photos").text(), ProfileItemKind::Folder},
                  {(screen.home / "Away").text(), ProfileItemKind::Folder}},
        .prompt_backup_name = false,
        .datetime_in_backup_name = false};
    screen.write_data("Backup Profiles/Nightly", backup_profile_text(nightly));

    screen.write_data("Plugins/ticker/plugin.json", test_plugin_manifest("ticking"));
    screen.write_data("Plugins/ticker/script.txt", "");

    // Earlier runs left pictures that are not yet a week old: they must go on the second day.
    const Path cache = picture_cache_folder();
    for (int picture = 0; picture < EARLIER_PICTURES; ++picture) {
        const Path file =
            picture_cache_file(cache, fmt::format("http://week.test/earlier/{}", picture));
        if (!platform::create_folders(cache) ||
            !platform::write_file(file, *site_->get(PICTURES + "0")))
            throw std::runtime_error("could not fill the picture cache");
        // Must follow the write, which sets the file's time to the present. With 156 hours behind
        // them, the pictures turn a week old 12 hours into the test.
        date_file(file, screen.unix_millis_at_start - EARLIER_PICTURES_AGE_MILLIS);
    }
}

// The app is null when `start` was never called. Leaving here ends the program while all members
// still exist.
WeekOfUse::~WeekOfUse() {
    if (screen.app) screen.exit();
}

// Returns once the plugin's process has shown its first tick, so the days begin with it running.
void WeekOfUse::start() {
    screen.start(week_store());
    visit_plugin();
}

// `day_` is 1 during the first day, which the choice of nights in `run_nightly_backup` counts on.
// The log is read every minute because its buffer drops old lines.
void WeekOfUse::live_a_day() {
    ++day_;
    for (int minute_of_day = 0; minute_of_day < MINUTES_A_DAY; ++minute_of_day) {
        minute(minute_of_day);
        collect_log();
    }
}

// The files' times follow the hand-driven clock, as they follow the system's in a real week: a file
// that changed since the last look is dated now.
void WeekOfUse::date_changed_files(const Path& folder) {
    const auto entries = platform::list_folder(folder);
    // A folder that cannot be listed, such as one not made yet, has nothing to date.
    if (!entries) return;
    for (const platform::FolderEntry& entry : *entries) {
        const Path path = folder / entry.name;
        if (entry.info.kind == platform::FileKind::Folder) {
            date_changed_files(path);
            continue;
        }
        const auto dated = file_dates_.find(path.text());
        // Compares the time on disk with the one given last. A write by the program puts the
        // system's time there, the two differ, and the file gets the simulated time.
        if (dated == file_dates_.end() || dated->second != entry.info.modified_millis)
            date_file(path, app().host.unix_millis());
    }
}

void WeekOfUse::date_file(const Path& file, std::int64_t unix_millis) {
    std::error_code error;
    // The file clock may count from another epoch than the system clock, hence the conversion.
    std::filesystem::last_write_time(
        file.text(),
        std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::milliseconds>(
            std::chrono::milliseconds(unix_millis))),
        error);
    // A file that went in the meantime is no longer dated.
    if (!error) file_dates_[file.text()] = unix_millis;
}

void WeekOfUse::date_changed_files() {
    // Forgetting the files that went keeps the dates as many as the files.
    std::erase_if(file_dates_,
                  [](const auto& dated) { return platform::is_missing(Path(dated.first)); });
    // `file_dates_` also holds the cached pictures, but their folder is looked through in
    // `read_news`, once they are in.
    date_changed_files(screen.home / "Documents");
}

// The order matters: workers finish before their files are dated, the nightly run comes before the
// return for the hours away from the desk, and alerts are answered before the user's other steps.
void WeekOfUse::minute(int minute_of_day) {
    screen.advance(60);
    wait_for_workers();
    date_changed_files();
    if (minute_of_day == NIGHTLY_RUN_MINUTE) run_nightly_backup();
    if (minute_of_day < FIRST_MINUTE_AT_DESK || minute_of_day >= LAST_MINUTE_AT_DESK) return;
    answer_alerts();
    if (minute_of_day % NEWS_VISIT_MINUTES == 0) read_news();
    if (minute_of_day % NOTE_EDIT_MINUTES == 0) edit_note(minute_of_day);
    if (minute_of_day % QUICK_LAUNCH_MINUTES == 0) quick_launch();
    if (minute_of_day % COUNTDOWN_MINUTES == 0) start_countdown();
    if (minute_of_day % PLUGIN_VISIT_MINUTES == 0) visit_plugin();
}

// The clock jumps a minute in an instant while the workers need real time. Without the wait, one
// backup could stretch over hours of the simulated day.
void WeekOfUse::wait_for_workers() {
    if (app().data_backup.data_backup_rx || app().backup.running_job) {
        screen.run_until(
            [&] { return !app().data_backup.data_backup_rx && !app().backup.running_job; });
    }
}

// Goes on until no "OK" is left, since several alerts may be waiting after a night without
// answers.
void WeekOfUse::answer_alerts() {
    while (screen.shows("OK")) screen.click("OK");
}

// Until the pictures are in, which the week dates as it dates the files. The News tab refreshes the
// feed that it shows; now and then the user reads the other one.
void WeekOfUse::read_news() {
    screen.click("News");
    if (++news_visits_ % OTHER_FEED_EVERY == 0) {
        // Lets the refresh of the shown feed end before another one is chosen.
        screen.run_until([&] { return !app().news.loading; });
        screen.click("feed");
        // Takes turns: visit 4 gives index 1, visit 8 gives 2 % 2 = 0, visit 12 gives 1 again.
        const WeekFeed& feed = FEEDS[news_visits_ / OTHER_FEED_EVERY % std::size(FEEDS)];
        screen.scroll_to("popup", feed.name);
        screen.click(feed.name);
    }
    // Those of an older load are left as its workers stop.
    const auto pictures_in = [&] {
        const NewsState& news = app().news;
        return std::ranges::none_of(news.requested, [&](const auto& asked) {
            return asked.second == *news.load_generation;
        });
    };
    // Both tests are needed: with no picture requested yet, `pictures_in` is already true while
    // the feed still loads.
    screen.run_until([&] { return !app().news.loading && pictures_in(); });
    date_changed_files(picture_cache_folder());
    screen.click("Notebook");
}

void WeekOfUse::edit_note(int minute_of_day) {
    if (app().current_tab != TabKind::Notebook) screen.click("Notebook");
    screen.click("note editor");
    screen.key(gui::Key::end, {.ctrl = true});
    // At 08:00 the quotient is 96, so that sentence is bold; at 08:05 it is 97 and plain.
    const bool bold = minute_of_day / NOTE_EDIT_MINUTES % 2 == 0;
    if (bold) screen.key(gui::Key::b, {.ctrl = true});
    screen.type(fmt::format("{:02}:{:02} {}", minute_of_day / 60, minute_of_day % 60, SENTENCE));
    if (bold) screen.key(gui::Key::b, {.ctrl = true});
    // Checked after typing, so the note passes the limit by up to one addition before it begins
    // again. Typing over the selected text replaces it all.
    if (app().store.notebook[0].text.size() > LONGEST_NOTE) {
        screen.key(gui::Key::a, {.ctrl = true});
        screen.type("Fresh page ");
    }
}

// Escape closes the window again, so none of the made-up commands is started.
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

// The ticks come from a real process, so this waits in real time instead of just settling the
// frames.
void WeekOfUse::visit_plugin() {
    screen.click("Test");
    screen.run_until([&] { return screen.shows_part("Tick "); });
    screen.click("Notebook");
}

void WeekOfUse::run_nightly_backup() {
    const Path away = screen.home / "Away";
    const Path unplugged = screen.home / "Away, unplugged";
    // True on days 1, 4 and 7. The rename makes the folder vanish under the name that the profile
    // knows.
    const bool folder_away = day_ % FOLDER_AWAY_EVERY == 1;
    if (folder_away && !platform::rename_over(away, unplugged))
        throw std::runtime_error("could not unplug the folder");
    screen.click("Backup");
    // Needed on the first night; later the profile is normally still selected.
    if (app().backup.current_name != "Nightly") {
        screen.click("profiles");
        screen.click("Nightly");
    }
    screen.click("Run");
    screen.run_until([&] { return !app().backup.running_job; });
    nightly_statuses.push_back(app().backup.status);
    screen.click("Notebook");
    // Put back at once, so that the following nights find the folder.
    if (folder_away && !platform::rename_over(unplugged, away))
        throw std::runtime_error("could not plug the folder back");
    ++nightly_runs;
    nightly_runs_with_a_folder_away += folder_away;
}

// Lines are numbered from the program's start: `dropped` is the number of the first one still
// held. With 100 dropped, 50 held and 140 seen, this reads indexes 40 to 49 and leaves `log_seen_`
// at 150. Starting at no less than `dropped` keeps the unsigned subtraction from wrapping.
void WeekOfUse::collect_log() {
    const LogBuffer& log = app().log;
    for (std::uint64_t line = std::max(log_seen_, log.dropped);
         line < log.dropped + log.lines.size(); ++line) {
        const std::string& text = log.lines[line - log.dropped];
        // A line counts once for each part that it holds, however often the part occurs in it.
        for (auto& [part, count] : logged_counts) count += text.find(part) != text.npos;
    }
    log_seen_ = log.dropped + log.lines.size();
}

// The heap is measured first, before the log file is read into memory here. A log file that cannot
// be read leaves its line count at 0.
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
    return site_->downloads();
}

// Empty when the cache folder cannot be listed; otherwise in the order of the listing.
std::vector<std::int64_t> WeekOfUse::picture_cache_dates() {
    std::vector<std::int64_t> dates;
    if (const auto entries = platform::list_folder(picture_cache_folder())) {
        for (const platform::FolderEntry& entry : *entries)
            dates.push_back(entry.info.modified_millis);
    }
    return dates;
}

int WeekOfUse::feed_failures() const {
    return site_->failures();
}

}  // namespace kestil
