#pragma once

#include "app/app.h"

namespace kestil {

void backup_tab(App& app, Ui& ui);

}  // namespace kestil
