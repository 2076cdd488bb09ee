#pragma once

#include "app/app.h"

namespace kestil {

void calendar_tab_ui(App& app, Ui& ui);

}  // namespace kestil
