#pragma once

#include "app/app.h"

namespace kestil {

// Installs the keyboard hook, and waits to hear whether that worked.
void start_hotkeys(App& app);

// Publishes the keys to the hook, collects what was hit, and acts on it.
void hotkey_steps(App& app, gui::Context& context);

}  // namespace kestil
