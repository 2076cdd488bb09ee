#pragma once

#include "app/app.h"

namespace kestil {

// The Countdown Timer's box in the Events tab.
void timer_frame_ui(App& app, Ui& ui);

}  // namespace kestil
