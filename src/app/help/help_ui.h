/*
 * Draws the Help tab, loading its text when none is held.
 */
#pragma once

#include "app/app.h"

namespace kestil {

void help_tab_ui(App& app, Ui& ui);

}  // namespace kestil
