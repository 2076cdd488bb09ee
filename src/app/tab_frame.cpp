/*
 * Draws the content of the Control Panel's current tab by handing over to that tab's own function.
 * Some tabs get the common panel frame here, while others, such as Settings, put it up themselves.
 */
#include "app/backup/backup_ui.h"
#include "app/control_panel.h"
#include "app/events/calendar_ui.h"
#include "app/events/events_ui.h"
#include "app/help/help_ui.h"
#include "app/log/log_ui.h"
#include "app/news/news_ui.h"
#include "app/notes/notes_ui.h"
#include "app/plugins/plugin_ui.h"
#include "app/settings/settings_ui.h"
#include "gui/ui.h"

namespace kestil {

void control_panel_tab_content(App& app, Ui& ui) {
    // There is no default case, so a compiler that checks switches over enums can point out a tab
    // kind left out here.
    switch (app.current_tab.kind) {
        case TabKind::Notebook: notebook_tab_ui(app, ui); break;
        case TabKind::Settings: settings_tab(app, ui); break;
        case TabKind::Help: help_tab_ui(app, ui); break;
        case TabKind::Backup:
            // Its lists and buttons have a least height, which a small panel may not have.
            ui.frame(TAB_PANEL_FRAME,
                     [&] { ui.scroll_area("backup tab", {}, [&] { backup_tab(app, ui); }); });
            break;
        // The plugin index matters for this kind alone, and `plugin_tab_ui` checks its range.
        case TabKind::Plugin: plugin_tab_ui(app, ui, app.current_tab.plugin); break;
        case TabKind::Log: log_tab_ui(app, ui); break;
        case TabKind::Calendar: ui.frame(TAB_PANEL_FRAME, [&] { calendar_tab_ui(app, ui); }); break;
        case TabKind::Events: ui.frame(TAB_PANEL_FRAME, [&] { events_tab_ui(app, ui); }); break;
        case TabKind::News: ui.frame(TAB_PANEL_FRAME, [&] { news_tab_ui(app, ui); }); break;
    }
}

}  // namespace kestil
