#pragma once

#include "app/app.h"

namespace kestil {

void toggle_quick_launch(QuickLaunchState& state);

// Shows the window while it is open, and starts what is chosen in it.
void quick_launch_step(App& app, gui::Context& context);

}  // namespace kestil
