#pragma once

#include "app/app.h"

namespace kestil {

// A card for each loaded story that passes the filter. Gives the story that was clicked, if any.
const Story* story_list(const App& app, Ui& ui, std::string_view feed_name);

}  // namespace kestil
