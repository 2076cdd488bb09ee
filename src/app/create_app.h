#pragma once

#include <memory>

#include "gui/event_loop.h"

namespace kestil {

// The program as the event loop runs it.
std::unique_ptr<gui::Application> create_app(gui::Context& context);

}  // namespace kestil
