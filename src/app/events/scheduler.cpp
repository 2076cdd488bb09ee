/*
 * Turns clock readings into work: a countdown that has run out becomes an alert, with sound if
 * wanted, and a new minute runs the actions of the events due in it. An event's actions go through
 * run_event_actions to the `perform` overload for their type, whether the schedule or
 * run_event_now asked for them. Backups outlive the call that starts them, so their jobs wait in
 * `app.events.backup_event_jobs` until collect_event_backups takes them out.
 */
#include "app/events/scheduler.h"

#include "app/events/alerts.h"
#include "base/text.h"
#include "core/backup/backup.h"
#include "core/events/schedule.h"

namespace kestil {
namespace {

bool play_or_log(App& app, std::string_view path) {
    const Result<void> played = app.host.play_sound_file(Path(path));
    if (!played) log_push(app.log, played.error());
    return static_cast<bool>(played);
}

// Gives the error back instead of logging it, since the caller both logs it and shows it in an
// alert.
Result<void> start_event_program(App& app, std::string_view command_line) {
    const Result<platform::Command> command = event_command(command_line);
    if (!command) return Error{command.error()};
    if (const Result<void> started = app.host.start_program(*command); !started) {
        return Error{fmt::format("Kestil Event - Failed to start program: {}", started.error())};
    }
    return {};
}

// `event` is the place in the list of the event whose action it is.
void perform(App& app, std::size_t /*event*/, const action::PlaySound& sound) {
    play_or_log(app, sound.path);
}

void perform(App& app, std::size_t event, const action::ShowAlert& alert) {
    push_event_alert(app.events, event, alert.title, alert.text, alert.seconds, app.frame_time);
}

void perform(App& app, std::size_t event, const action::RunProgram& program) {
    if (const Result<void> started = start_event_program(app, program.command_line); !started) {
        log_push(app.log, started.error());
        push_event_alert(app.events, event, "Error", started.error(), 0, app.frame_time);
    }
}

void perform(App& app, std::size_t /*event*/, const action::RunBackup& backup) {
    Result<BackupProfile> profile = read_backup_profile(profiles_folder(), backup.profile);
    if (!profile) {
        log_push(app.log, fmt::format("Backup Error: {}", profile.error()));
        return;
    }
    const Path zip_path = backups_dir() / (clean_backup_name(backup.profile) +
                                           backup_name_timestamp(local_now(app)) + ".zip");
    log_push(app.log, fmt::format("Backup Event Started: {}", zip_path));
    app.events.backup_event_jobs.push_back(start_backup({
        .zip_path = zip_path,
        .comment = "Kestil Backup Event",
        .items = std::move(profile->items),
        .use_folder_structure = profile->use_folder_structure,
    }));
}

void perform(App& app, std::size_t /*event*/, const action::LogLine& line) {
    log_push(app.log, line.text);
}

// std::visit picks the overload by the action's type, so a new kind of action needs its own
// `perform` before this compiles.
void run_event_actions(App& app, std::size_t event, const std::vector<EventAction>& actions) {
    for (const EventAction& action : actions) {
        std::visit([&](const auto& one) { perform(app, event, one); }, action);
    }
}

// A calendar left on the current month moves on with the date; one on another month stays.
void follow_midnight(std::optional<Date>& calendar_month, Date today) {
    // Called at 00:00, so yesterday tells which month was current: on 1 March a calendar on
    // February moves to March, and one on January stays.
    if (calendar_month && is_same_month(*calendar_month, add_days(today, -1)))
        calendar_month = today;
}

}  // namespace

void countdown_expiry_step(App& app) {
    CountdownTimer& timer = app.events.timer;
    if (timer.state != TimerState::Running || app.host.unix_millis() < timer.end_ms) return;
    // Without this, the next frame would find the timer still running and past its end, and alert
    // again.
    timer.state = TimerState::Idle;
    const std::string_view message = trim(timer.message);
    const std::string text(message.empty() ? TIME_IS_UP : message);
    log_push(app.log, fmt::format("Countdown finished: {}", text));
    push_alert(app.events, "Countdown Timer", text, 0, app.frame_time);
    // Beeps stand in for a sound file that fails; with no file set, play_timer_sound has beeped
    // already and gives true.
    if (timer.audible && !play_timer_sound(app)) app.host.play_beeps();
}

void collect_event_backups(App& app) {
    std::vector<std::string> pending;
    std::erase_if(app.events.backup_event_jobs,
                  [&](const auto& job) { return !drain_backup_event_job(pending, *job); });
    log_push_each(app.log, pending);
}

void scheduler_step(App& app) {
    const std::int64_t unix_seconds = app.host.unix_seconds();
    const std::int64_t minute = unix_seconds / 60;
    const std::int64_t minute_before = std::exchange(app.events.last_minute_index, minute);
    // A stored 0 counts as no minute noted yet, so such a step only notes one. Seconds 119 and 120
    // give minutes 1 and 2, and that change lets the step go on.
    if (minute_before == 0 || minute_before == minute) return;
    // Dates and times of day that the windows show move on with it.
    app.unlogged_change = true;

    // From the same reading as `minute`, so the clock can't tick into the next minute between the
    // two.
    const DateTime now = local_time(app, unix_seconds);
    if (now.hour == 0 && now.minute == 0) follow_midnight(app.calendar_month, now.date);
    for (std::size_t i = 0; i < app.events.events.size(); ++i) {
        ScheduledEvent& event = app.events.events[i];
        if (is_due(event, now)) run_event_actions(app, i, due_event_actions(event, now, false));
    }
}

void run_event_now(App& app, std::size_t index) {
    ScheduledEvent& event = app.events.events.at(index);
    run_event_actions(app, index, due_event_actions(event, local_now(app), true));
}

bool play_timer_sound(App& app) {
    const std::string_view sound = trim(app.events.timer.sound);
    if (!sound.empty()) return play_or_log(app, sound);
    app.host.play_beeps();
    return true;
}

}  // namespace kestil
