// The right-click menus of a pad and of an icon, and the dialogs that they open.
#pragma once

#include "app/app.h"
#include "gui/ui.h"

namespace kestil {

// Opens at a right click on `area`, except at the screen's top edge, where that toggles pads.
void pad_context_menu(App& app, Ui& ui, gui::Response area, std::size_t pad_index);

void icon_context_menu(App& app, Ui& ui, ItemPlace place);

// Shows the open dialog if it belongs to this pad, and acts on its answer.
void pad_dialog_window(App& app, Ui& ui, std::size_t pad_index);

}  // namespace kestil
