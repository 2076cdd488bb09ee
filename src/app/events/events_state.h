#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/geometry.h"
#include "core/events/countdown.h"
#include "core/events/scheduled_event.h"

namespace kestil {

struct BackupJobState;

struct AlertPopup {
    std::uint64_t id = 0;
    std::string title;
    std::string text;
    std::optional<double> close_at;    // on the UI clock
    std::optional<std::size_t> event;  // the place in `events` of the event that raised it
    bool shown = false;
    // Where its window stands, so that an alert taking its place opens there.
    std::optional<Vec2> place;
};

// A time of day on the 12-hour clock.
struct FormTime {
    int hour = 12;
    int minute = 0;
    bool pm = false;
};

enum class EventKindTab : std::uint8_t { Reminder, Program, Backups };

// The field that an open file dialog will fill.
enum class BrowseTarget : std::uint8_t { ReminderSound, ProgramCommand, TimerSound };

struct EventsState {
    // The list, read once and written after every change.
    std::vector<ScheduledEvent> events;
    bool events_loaded = false;
    bool file_holds_more = false;  // than could be read, so it is copied before it is replaced

    // The scheduler.
    std::int64_t last_minute_index = 0;  // Unix time in minutes; 0 before the first frame
    std::vector<std::shared_ptr<BackupJobState>> backup_event_jobs;

    std::vector<AlertPopup> alerts;
    std::uint64_t last_alert_id = 0;
    CountdownTimer timer;

    // The tab.
    std::optional<std::size_t> selected_event;
    bool active_box = true;
    bool confirm_delete = false;
    EventKindTab kind_tab = EventKindTab::Reminder;
    Receiver<Result<std::string>> browse_rx;
    BrowseTarget browse_target = BrowseTarget::ReminderSound;

    // The three forms. A frequency is a place in FREQUENCIES.
    std::string reminder_message;
    std::string reminder_sound;
    std::optional<std::size_t> reminder_freq;
    FormTime reminder_time;
    std::size_t reminder_period = 0;
    int reminder_start_hour = 0;
    int reminder_end_hour = LAST_HOUR;
    int reminder_duration = 0;
    // A stored duration beyond the field's range, which Save keeps until the field is changed.
    std::optional<int> reminder_duration_kept;

    std::string program_command;
    std::optional<std::size_t> program_freq;
    FormTime program_time;

    std::vector<std::string> profile_names;
    std::optional<std::size_t> backup_profile_choice;
    std::optional<std::size_t> backup_freq;
    FormTime backup_time;
};

// Starts over each time the clock is shown.
struct ClockState {
    bool open = false;
    std::optional<bool> transparency_applied;
    Vec2 grip;  // where in the window it was pressed
    // The date and time it shows, and the second they are of.
    std::string time_text;
    std::int64_t time_text_second = 0;
};

}  // namespace kestil
