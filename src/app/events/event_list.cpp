#include "app/events/event_list.h"

#include <algorithm>
#include <span>

#include "app/events/alerts.h"
#include "core/backup/profiles.h"
#include "core/events/events_file.h"

namespace kestil {
namespace {

FormTime form_time(const DateTime& time) {
    return {.hour = (time.hour + 11) % 12 + 1, .minute = time.minute, .pm = time.hour >= 12};
}

std::optional<std::size_t> place_of(std::string_view text, const auto& choices) {
    const auto found = std::ranges::find(choices, text);
    if (found == choices.end()) return std::nullopt;
    return found - choices.begin();
}

Result<void> set_schedule(ScheduledEvent& event, std::optional<std::size_t> freq, FormTime time) {
    if (!freq) return Error{"Please select a frequency."};
    event.freq = FREQUENCIES.at(*freq);
    event.time = {event.time.date, time.hour % 12 + (time.pm ? 12 : 0), time.minute};
    return {};
}

Result<void> fill_reminder(ScheduledEvent& event, const EventsState& form) {
    event.type = REMINDER_EVENT;
    event.msg = form.reminder_message;
    event.snd = form.reminder_sound;
    event.dur = form.reminder_duration_kept.value_or(form.reminder_duration);
    event.rptper = form.reminder_period;
    event.perst = form.reminder_start_hour;
    event.perend = form.reminder_end_hour;
    if (event.prog.empty()) event.prog = "NA";
    return set_schedule(event, form.reminder_freq, form.reminder_time);
}

Result<void> fill_program(ScheduledEvent& event, const EventsState& form) {
    event.type = PROGRAM_EVENT;
    event.msg = "Program";
    event.prog = form.program_command;
    return set_schedule(event, form.program_freq, form.program_time);
}

Result<void> fill_backup(ScheduledEvent& event, const EventsState& form) {
    if (Result<void> set = set_schedule(event, form.backup_freq, form.backup_time); !set)
        return set;
    const std::optional<std::size_t> choice = form.backup_profile_choice;
    if (!choice || *choice >= form.profile_names.size())
        return Error{"Please select a backup profile."};
    event.type = BACKUP_EVENT;
    event.prog = form.profile_names[*choice];
    event.msg = fmt::format("Backup Profile: {}", event.prog);
    return {};
}

Result<void> fill_from_form(ScheduledEvent& event, const EventsState& form) {
    event.active = form.active_box;
    switch (form.kind_tab) {
        case EventKindTab::Program: return fill_program(event, form);
        case EventKindTab::Backups: return fill_backup(event, form);
        case EventKindTab::Reminder: break;
    }
    return fill_reminder(event, form);
}

Result<void> replace_events_file(EventsState& state, const Path& folder) {
    if (state.file_holds_more) {
        if (Result<void> copied = back_up_events_file(folder); !copied) return copied;
        state.file_holds_more = false;
    }
    return write_events_file(state.events, folder);
}

}  // namespace

void load_events(App& app) {
    EventsState& state = app.events;
    if (std::exchange(state.events_loaded, true)) return;
    LoadedEvents loaded = read_events_file(profiles_folder());
    state.events = std::move(loaded.events);
    state.profile_names = list_backup_profiles(profiles_folder());
    state.file_holds_more = loaded.problem.has_value();
    if (loaded.problem) log_push(app.log, fmt::format("Error loading events: {}", *loaded.problem));
}

void save_events(App& app) {
    report_save(app, app.save_alerts.events, write_events(app), EVENTS_SAVE_FAILURE);
}

Result<void> write_events(App& app) {
    return replace_events_file(app.events, profiles_folder());
}

ScheduledEvent* selected_event(EventsState& state) {
    const std::optional<std::size_t> index = state.selected_event;
    return index && *index < state.events.size() ? &state.events[*index] : nullptr;
}

std::string event_summary_text(const ScheduledEvent& event) {
    if (event.freq == REPEATER)
        return fmt::format("Repeater: every {}.", repeat_period(event.rptper).label);
    return fmt::format("{}: {} at {} ({})", event.type, event.msg.empty() ? event.prog : event.msg,
                       format_time(event.time, "%-I:%M %p"), event.freq);
}

void clear_event_form(EventsState& state, const DateTime& now) {
    state.selected_event.reset();
    state.active_box = true;
    state.reminder_freq = state.program_freq = state.backup_freq = std::nullopt;
    state.reminder_time = state.program_time = state.backup_time = form_time(now);
    state.reminder_message.clear();
    state.reminder_sound.clear();
    state.reminder_duration = 0;
    state.reminder_duration_kept.reset();
    state.program_command.clear();
}

void load_event_into_form(EventsState& state, std::size_t index) {
    const ScheduledEvent& event = state.events.at(index);
    state.selected_event = index;
    state.active_box = event.active;
    const auto without_repeater = std::span(FREQUENCIES).first(REPEATER_CHOICE);
    if (event.type == BACKUP_EVENT) {
        state.kind_tab = EventKindTab::Backups;
        state.backup_profile_choice = place_of(event.prog, state.profile_names);
        state.backup_freq = place_of(event.freq, without_repeater);
        state.backup_time = form_time(event.time);
    } else if (event.type == PROGRAM_EVENT) {
        state.kind_tab = EventKindTab::Program;
        state.program_command = event.prog;
        state.program_freq = place_of(event.freq, without_repeater);
        state.program_time = form_time(event.time);
    } else if (event.type == REMINDER_EVENT) {
        state.kind_tab = EventKindTab::Reminder;
        state.reminder_message = event.msg;
        state.reminder_sound = event.snd;
        state.reminder_freq = place_of(event.freq, FREQUENCIES);
        state.reminder_time = form_time(event.time);
        state.reminder_period = event.rptper;
        state.reminder_duration = std::min(event.dur, LONGEST_ALERT_SECONDS);
        state.reminder_duration_kept =
            event.dur > LONGEST_ALERT_SECONDS ? std::optional(event.dur) : std::nullopt;
        state.reminder_start_hour = event.perst;
        state.reminder_end_hour = event.perend;
    }
}

Result<void> save_event_form(App& app, const DateTime& now) {
    EventsState& state = app.events;
    ScheduledEvent* edited = selected_event(state);
    ScheduledEvent event = edited != nullptr ? *edited : ScheduledEvent{.time = now};
    if (Result<void> filled = fill_from_form(event, state); !filled) return filled;
    if (edited != nullptr) {
        *edited = std::move(event);
    } else {
        state.selected_event = state.events.size();
        state.events.push_back(std::move(event));
    }
    save_events(app);
    return {};
}

void delete_selected_event(App& app) {
    EventsState& state = app.events;
    if (const ScheduledEvent* event = selected_event(state)) {
        const auto index = static_cast<std::size_t>(event - state.events.data());
        state.events.erase(state.events.begin() + static_cast<std::ptrdiff_t>(index));
        forget_event_alerts(state, index);
        save_events(app);
    }
    state.selected_event.reset();
}

}  // namespace kestil
