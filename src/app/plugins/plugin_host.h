// Starting and stopping plugins, and taking in what they send. An `index` is into `plugins`.
#pragma once

#include "app/app.h"

namespace kestil {

// Its manifest is sound and the user has ticked it, whether or not it runs.
bool is_plugin_enabled(const App& app, std::size_t index);
void set_plugin_enabled(App& app, std::size_t index, bool enabled);

void start_plugin(App& app, std::size_t index);
void stop_plugin(App& app, std::size_t index);
void start_enabled_plugins(App& app);
void stop_all_plugins(App& app);
void rescan_plugins(App& app);

// True when it is in place, and a rescan will list it.
bool install_example_plugin(App& app, const Path& folder);

// The frame's step.
void poll_plugins(App& app);

}  // namespace kestil
