// The list of scheduled events: its file, and what the Events tab does to it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/app.h"

namespace kestil {

// Only reminders are offered the last one.
inline constexpr std::array FREQUENCIES{DAILY, WEEKLY, MONTHLY, REPEATER};
inline constexpr std::size_t REPEATER_CHOICE = 3;
inline constexpr int LONGEST_ALERT_SECONDS = 3600;

inline constexpr std::string_view EVENTS_SAVE_FAILURE = "Error saving events";

// Reads the file on its first call only. Both log their failures.
void load_events(App& app);
void save_events(App& app);
// Writes the list now and only gives the failure, for Exit to tell in its own way.
Result<void> write_events(App& app);

// Null when nothing is selected.
ScheduledEvent* selected_event(EventsState& state);
std::string event_summary_text(const ScheduledEvent& event);

void clear_event_form(EventsState& state, const DateTime& now);
void load_event_into_form(EventsState& state, std::size_t index);

// The form that is shown replaces the selected event, or becomes a new one dated `now`.
Result<void> save_event_form(App& app, const DateTime& now);
void delete_selected_event(App& app);

}  // namespace kestil
