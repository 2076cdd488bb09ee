#pragma once

#include "app/app.h"

namespace kestil {

// What a user's action calls. `pad_name` is the pad to tuck away afterwards, if any.
void launch_item_counted(App& app, const std::string& pad_name, const Item& item);

// Starts what is on the pads named "Startup" and is not running yet.
void start_startup_items(App& app);

// Does nothing when the pad has an item of that name and command already.
void add_item_to_pad(App& app, std::size_t pad_index, Item item);

}  // namespace kestil
