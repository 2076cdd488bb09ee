#pragma once

#include "app/app.h"

namespace kestil {

// The news reader lives only while this is called: at other times its messages wait.
void news_tab_ui(App& app, Ui& ui);

}  // namespace kestil
