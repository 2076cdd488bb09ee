// The desktop clock: the date, the time and a running countdown, floating over other windows.
#pragma once

#include "app/app.h"

namespace kestil {

void clock_window_step(App& app, gui::Context& context);

}  // namespace kestil
