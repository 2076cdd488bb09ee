/*
 * Shows plugins in the Control Panel: a tab with one plugin's state and screen, and the Settings
 * section that lists them and switches them on and off. Plugins are passed around by index, while
 * their processes and errors are looked up by key. A press that asks for a start or a rescan comes
 * back as a flag and is acted on after the drawing, which still holds references to the records.
 */
#include "app/plugins/plugin_ui.h"

#include <tuple>

#include <fmt/core.h>

#include "app/plugins/plugin_host.h"
#include "app/plugins/plugin_screen_ui.h"
#include "base/text.h"
#include "core/plugins/plugin_process.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::Frame PLUGIN_TAB_FRAME{.margin = gui::Margin::all(10)};

// Serves a stopped plugin as well, whose last screen stays in view below the Restart button.
void running_screen(App& app, Ui& ui, PluginProcess& process) {
    PluginUiOutput output;
    ui.scroll_area("plugin screen", {},
                   [&] { output = render_plugin_ui_root(ui, process.screen); });
    for (std::string& message : output.event_messages)
        process.send_plugin_message(std::move(message));
    for (const std::string& target : output.link_targets) std::ignore = app.host.open(target);
}

// True when the user asks to start the plugin anew.
bool plugin_tab_body(App& app, Ui& ui, const std::string& key) {
    const PluginState& state = app.plugin_host;
    const auto record = state.plugin_processes.find(key);
    // Without a record the plugin was not started or its start failed; in the second case the
    // stored error is shown.
    if (record == state.plugin_processes.end()) {
        const auto error = state.plugin_errors.find(key);
        label(ui,
              error == state.plugin_errors.end() ? "This plugin is not running." : error->second);
        return button(ui, "Start").clicked;
    }

    PluginProcess& process = *record->second;
    bool restart = false;
    if (process.stopped) {
        label(ui, "This plugin has stopped.");
        restart = button(ui, "Restart").clicked;
    } else if (!process.screen.ui_tree) {
        label(ui, "Waiting for the plugin...");
    }
    if (process.screen.ui_tree) running_screen(app, ui, process);
    return restart;
}

// True when the list has to be read again.
bool plugins_section_buttons(App& app, Ui& ui, const Path& folder) {
    bool rescan = false;
    ui.wrapping_row([&] {
        if (button(ui, "Open Plugins Folder").clicked) {
            open_folder_or_log(app, folder, "Plugins folder");
        }
        rescan = button(ui, "Rescan").clicked;
        constexpr std::string_view HOVER = "Copies a small Python example into the Plugins folder";
        if (button(ui, "Install Example Plugin", {.tooltip = HOVER}).clicked) {
            // Set just when this button was pressed, so a press on Rescan is not overwritten. A
            // failed install leaves the list as it is.
            rescan = install_example_plugin(app, folder);
        }
        label(ui, folder.text());
    });
    return rescan;
}

void plugin_row(App& app, Ui& ui, std::size_t index) {
    const auto& [key, dir, manifest] = app.plugin_host.plugins[index];
    // A plugin with an unsound manifest gets its error in place of a tick box, so it cannot be
    // switched on here.
    if (!manifest) {
        label(ui, fmt::format("{}: {}", key, manifest.error()), {.color = gui::ERROR_COLOR});
        return;
    }
    // Trimming drops the space left by an empty version: "Clock" and "" give "Clock".
    std::string caption(trim(fmt::format("{} {}", manifest->name, manifest->version)));
    if (!manifest->description.empty()) caption += " - " + manifest->description;
    plugin_checkbox(app, ui, index, caption);
}

}  // namespace

void plugin_tab_ui(App& app, Ui& ui, std::size_t index) {
    // The index can lie past the end once a rescan has found fewer plugins; the tab then stays
    // blank.
    if (index >= app.plugin_host.plugins.size()) return;
    bool start_requested = false;
    ui.frame(PLUGIN_TAB_FRAME, [&] {
        start_requested = plugin_tab_body(app, ui, app.plugin_host.plugins[index].key);
    });
    if (start_requested) {
        // Start and Restart both lead here, so the stop also runs for a plugin that has no record.
        // It has to wait until the tab body is done with its reference to the process.
        stop_plugin(app, index);
        start_plugin(app, index);
    }
}

void plugin_checkbox(App& app, Ui& ui, std::size_t index, std::string_view caption) {
    // Read anew in each frame, so the box shows the state the host really holds.
    bool enabled = is_plugin_enabled(app, index);
    if (checkbox(ui, enabled, caption).changed) set_plugin_enabled(app, index, enabled);
}

void plugins_section(App& app, Ui& ui) {
    label(ui, "Plugins", gui::strong(15));
    label(ui,
          "Plugins are programs that add tabs. They run with your permissions, so only switch on "
          "plugins you trust.");
    const bool rescan = plugins_section_buttons(app, ui, plugins_folder());
    if (app.plugin_host.plugins.empty()) {
        label(
            ui,
            "No plugins found. Press Install Example Plugin to try one, or put each plugin in its "
            "own folder there.");
    }
    for (std::size_t i = 0; i < app.plugin_host.plugins.size(); ++i) plugin_row(app, ui, i);
    // Comes last, because a scan may change the list and the indexes that the rows above go by.
    if (rescan) rescan_plugins(app);
}

}  // namespace kestil
