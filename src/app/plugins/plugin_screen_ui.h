#pragma once

#include <string>
#include <vector>

#include "core/plugins/ui_tree.h"
#include "gui/ui.h"

namespace kestil {

// What the user did in one frame, in the order of the controls.
struct PluginUiOutput {
    std::vector<std::string> event_messages;
    std::vector<std::string> link_targets;
};

// Draws the screen's tree, which must be there, and enters the user's edits into its values.
PluginUiOutput render_plugin_ui_root(gui::Ui& ui, PluginScreen& screen);

}  // namespace kestil
