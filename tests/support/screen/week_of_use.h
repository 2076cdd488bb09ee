// A week of ordinary use on the hand-driven clock, with the program's real workers, files and a
// real plugin: ten pads of fifty icons, a note edited every few minutes, a reminder every minute
// that nobody answers at night, the countdown now and then, data backups, a profile run every night
// into the same archive, a feed that changes and now and then fails, a plugin that sends a new
// screen all the time, and Quick Launch opened and closed.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/screen/app_screen.h"

namespace kestil {

class ChangingSite;

// What the program holds at the end of a day.
struct Holdings {
    std::size_t heap_bytes = 0;
    std::size_t windows = 0;
    std::size_t alerts = 0;
    std::size_t pictures = 0;
    std::size_t icons = 0;
    std::size_t log_lines = 0;
    std::size_t log_file_lines = 0;
    std::size_t queued_plugin_bytes = 0;
};

class WeekOfUse {
public:
    static constexpr int MINUTES_A_DAY = 24 * 60;
    static constexpr std::uint32_t KEPT_DATA_BACKUPS = 3;
    // Every so many nights, starting with the first, one of the profile's folders is away, as a
    // drive that is not plugged in.
    static constexpr int FOLDER_AWAY_EVERY = 3;
    // Parts of the log lines of the feeds' loads and failures.
    static constexpr const char* FEED_LOAD_LOGGED = " stories from ";
    static constexpr const char* FEED_FAILURE_LOGGED = ": Could not connect: the network is down";

    WeekOfUse();
    ~WeekOfUse();

    void start();
    // The next day, from the minute the test began. Failures of the user's steps throw.
    void live_a_day();
    Holdings holdings();

    // What the week met, counted as it happened.
    int feed_downloads() const;
    int feed_failures() const;
    // The last-write times of the news pictures' cache files, Unix milliseconds.
    std::vector<std::int64_t> picture_cache_dates();
    int nightly_runs = 0;
    int nightly_runs_with_a_folder_away = 0;
    std::vector<std::string> nightly_statuses;
    // By a part of the line: how many log lines held it.
    std::map<std::string, int> logged_counts;

    AppScreen screen;

private:
    void minute(int minute_of_day);
    void wait_for_workers();
    void answer_alerts();
    void read_news();
    void edit_note(int minute_of_day);
    void quick_launch();
    void start_countdown();
    void visit_plugin();
    void run_nightly_backup();
    void collect_log();
    void date_changed_files();
    void date_changed_files(const Path& folder);
    void date_file(const Path& file, std::int64_t unix_millis);

    App& app() { return *screen.app; }

    std::shared_ptr<ChangingSite> site_;
    int day_ = 0;
    std::uint64_t log_seen_ = 0;
    int news_visits_ = 0;
    // The files that the week has dated, by path, with the date given.
    std::map<std::string, std::int64_t> file_dates_;
};

}  // namespace kestil
