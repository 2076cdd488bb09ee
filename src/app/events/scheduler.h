// The frame steps that watch the system clock, and the doing of what is due.
#pragma once

#include "app/app.h"

namespace kestil {

void countdown_expiry_step(App& app);

// Logs the backups that events started, each once it has ended.
void collect_event_backups(App& app);

// Acts once in each new minute. Minutes without a frame are not made up for.
void scheduler_step(App& app);

// The event at `index`, now, whatever its schedule and even if it is not active.
void run_event_now(App& app, std::size_t index);

// Plays the timer's sound file, or beeps when it has none. A failure is logged and gives false.
bool play_timer_sound(App& app);

}  // namespace kestil
