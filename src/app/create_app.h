#pragma once

#include <memory>

#include "gui/event_loop.h"
#include "platform/instance.h"

namespace kestil {

// The program as the event loop runs it, as the first copy for its data folder.
std::unique_ptr<gui::Application> create_app(gui::Context& context, platform::FirstInstance first);

}  // namespace kestil
