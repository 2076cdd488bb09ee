#pragma once

#include <memory>

#include "gui/event_loop.h"
#include "platform/instance.h"
#include "platform/path.h"

namespace kestil {

// The program as the event loop runs it, as the first copy for the data folder `folder`.
std::unique_ptr<gui::Application> create_app(gui::Context& context, platform::FirstInstance first,
                                             const Path& folder);

}  // namespace kestil
