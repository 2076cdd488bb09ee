#pragma once

#include "app/app.h"

namespace kestil {

// The form of the chosen kind of event. All three are of one size.
void event_form_ui(App& app, Ui& ui);

}  // namespace kestil
