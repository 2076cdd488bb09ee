#pragma once

#include "app/app.h"

namespace kestil {

// The gestures at the top and left edges of the screen.
void screen_edge_step(App& app, gui::Context& context, const std::optional<MousePoll>& previous);

void show_pad_viewport(App& app, gui::Context& context, std::size_t index);

}  // namespace kestil
