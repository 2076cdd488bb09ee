#pragma once

#include "app/app.h"
#include "gui/style.h"

namespace kestil {

// Around the form and around the timer. With its outline, it is 12 points thick.
inline constexpr gui::Frame EVENTS_BOX_FRAME{.margin = gui::Margin::all(11),
                                             .rounding = 6,
                                             .fill = gui::rgb(250, 250, 250),
                                             .outline = gui::rgb(200, 200, 200)};

void events_tab_ui(App& app, Ui& ui);

}  // namespace kestil
