#pragma once

#include "app/app.h"

namespace kestil {

void plugin_tab_ui(App& app, Ui& ui, std::size_t index);

// The lower part of the Settings tab.
void plugins_section(App& app, Ui& ui);
// A tick box that switches the plugin on and off.
void plugin_checkbox(App& app, Ui& ui, std::size_t index, std::string_view caption);

}  // namespace kestil
