// A second start of the program for the same data folder brings out this copy's Control Panel and
// ends, since each copy would save its own settings over the other's.
#pragma once

#include "app/app.h"
#include "platform/instance.h"

namespace kestil {

void listen_for_later_starts(App& app, platform::FirstInstance first);

// Shows the Control Panel as the hotkey does, once for any number of starts since the last frame.
void later_starts_step(App& app);

}  // namespace kestil
