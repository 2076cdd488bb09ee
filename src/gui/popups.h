// What floats above a window's content: hover texts, menus, drop-down lists and dialogs.
#pragma once

#include <string_view>

#include "gui/ui.h"

namespace kestil::gui {

// A menu or list with more rows than fit in this height scrolls.
inline constexpr float TALLEST_POPUP = 360;

// Shows a text once the pointer has rested on the widget. An empty text shows nothing.
void tooltip(Ui& ui, const Response& widget, std::string_view text);

// The menu that a right click on the widget opens.
void context_menu(Ui& ui, const Response& widget, Body entries);
// True when chosen, which closes the menu.
bool menu_entry(Ui& ui, std::string_view caption, bool enabled = true);
void submenu(Ui& ui, std::string_view caption, Body entries);

// A drop-down list at least `width` wide, showing `current`. Its rows are `selectable`s; a click
// on one closes it.
Response drop_down(Ui& ui, std::string_view name, std::string_view current, float width, Body rows,
                   float tallest_list = TALLEST_POPUP);

// A box in the middle of the window, in the look that all dialogs share. When it appears, its first
// text field takes the keyboard.
void dialog(Ui& ui, std::string_view title, Body body);

struct OkCancel {
    bool ok = false;
    bool cancel = false;
};

// Enter in one of the dialog's fields counts as OK, and Escape as Cancel.
OkCancel ok_cancel_row(Ui& ui, bool ok_enabled = true);

}  // namespace kestil::gui
