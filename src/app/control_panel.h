// The main window: docked at the left edge of the screen, or floating.
#pragma once

#include "app/app.h"
#include "gui/context.h"

namespace kestil {

inline constexpr gui::Frame TAB_PANEL_FRAME{.margin = gui::Margin::all(12),
                                            .rounding = 6,
                                            .fill = gui::rgb(212, 212, 212),
                                            .outline = gui::rgb(150, 150, 150)};

// The window as it opens, before the Store has its say.
gui::WindowOptions control_panel_options();

void place_control_panel(App& app, gui::Window& window);
void draw_control_panel(App& app, gui::Context& context);

// The central area: the body of the selected tab.
void control_panel_tab_content(App& app, Ui& ui);

}  // namespace kestil
