#pragma once

#include "app/app.h"

namespace kestil {

// The icons of a pad, above its name strip.
void pad_content_area(App& app, Ui& ui, std::size_t pad_index);

// After every pad's window: a drag is dropped once the button is up, also where its own pad no
// longer shows its icons to see the release, having closed or gone meanwhile.
void end_released_drag(App& app, gui::Context& context);

}  // namespace kestil
