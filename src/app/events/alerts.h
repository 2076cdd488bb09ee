// Small windows on top of everything, each with a message and an OK button.
#pragma once

#include <string>

#include "app/app.h"

namespace kestil {

// Each alert is a window. The newest beyond this many go to the log instead.
inline constexpr std::size_t MOST_OPEN_ALERTS = 16;

// With `seconds` above 0 the alert closes by itself that long after `now`, on the UI clock.
void push_alert(EventsState& state, std::string title, std::string text, int seconds, double now);
// An event's alert takes the place of the one it raised before, if that is still open: a new
// window where the old one stood, in front of the others. So an event that fires every minute
// keeps one alert open.
void push_event_alert(EventsState& state, std::size_t event, std::string title, std::string text,
                      int seconds, double now);
// The events after `removed` move up, and so do the alerts they raised.
void forget_event_alerts(EventsState& state, std::size_t removed);

// For input that cannot be acted on. It stays until it is closed.
void push_error_alert(App& app, std::string text);

void alert_windows_step(App& app, gui::Context& context);

}  // namespace kestil
