#pragma once

#include "app/app.h"

namespace kestil {

void log_tab_ui(App& app, Ui& ui);
// For every frame in which the tab is in sight, whether it is drawn or keeps its picture.
void log_tab_in_sight(App& app);

}  // namespace kestil
