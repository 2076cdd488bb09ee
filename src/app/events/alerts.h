// Small windows on top of everything, each with a message and an OK button.
#pragma once

#include <string>

#include "app/app.h"

namespace kestil {

// With `seconds` above 0 the alert closes by itself that long after `now`, on the UI clock.
void push_alert(EventsState& state, std::string title, std::string text, int seconds, double now);

// For input that cannot be acted on. It stays until it is closed.
void push_error_alert(App& app, std::string text);

void alert_windows_step(App& app, gui::Context& context);

}  // namespace kestil
