#pragma once

#include "app/app.h"

namespace kestil {

// The gestures at the top and left edges of the screen.
void screen_edge_step(App& app, gui::Context& context, const std::optional<MousePoll>& previous);

void pad_windows_step(App& app, gui::Context& context);

}  // namespace kestil
