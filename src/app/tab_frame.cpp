#include "app/control_panel.h"
#include "app/log/log_ui.h"
#include "gui/ui.h"

namespace kestil {

void control_panel_tab_content(App& app, Ui& ui) {
    switch (app.current_tab.kind) {
        case TabKind::Log: log_tab_ui(app, ui); break;
        default: break;
    }
}

}  // namespace kestil
