// The Browse buttons. Frames, and so reminders, go on while the system's file dialog is open.
#pragma once

#include "app/app.h"

namespace kestil {

void browse_button(App& app, Ui& ui, BrowseTarget target);

// Fills the field once a file has been chosen.
void collect_browsed_file(App& app);

}  // namespace kestil
