/*
 * Declares the Settings tab's one entry point, called for each frame it draws.
 */
#pragma once

#include "app/app.h"

namespace kestil {

void settings_tab(App& app, Ui& ui);

}  // namespace kestil
