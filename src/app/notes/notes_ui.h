#pragma once

#include "app/app.h"

namespace kestil {

void notebook_tab_ui(App& app, Ui& ui);

}  // namespace kestil
