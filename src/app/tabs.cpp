/*
 * Decides whether a tab is shown. Notebook and Settings always are, Log and plugin tabs follow
 * their own switches, and the others are visible unless the Store's `tabs_off` holds their
 * caption.
 */
#include "app/tabs.h"

#include <algorithm>

#include "app/plugins/plugin_host.h"

namespace kestil {

bool tab_visible(const App& app, TabId tab) {
    switch (tab.kind) {
        case TabKind::Notebook:
        case TabKind::Settings: return true;
        case TabKind::Log: return app.store.show_log;
        case TabKind::Plugin: return is_plugin_enabled(app, tab.plugin);
        default: break;
    }
    const auto& off = app.store.tabs_off;
    return std::any_of(TAB_TABLE.begin(), TAB_TABLE.end(), [&](const TabRow& row) {
        return row.tab == tab && std::find(off.begin(), off.end(), row.caption) == off.end();
    });
}

}  // namespace kestil
