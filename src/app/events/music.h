#pragma once

#include "app/app.h"

namespace kestil {

// A failure is logged, and leaves the music off.
void toggle_background_music(App& app);

}  // namespace kestil
