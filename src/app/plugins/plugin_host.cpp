#include "app/plugins/plugin_host.h"

#include <algorithm>

#include <fmt/core.h>

#include "app/assets.h"
#include "app/events/alerts.h"
#include "core/plugins/plugin_process.h"
#include "platform/files.h"

namespace kestil {
namespace {

// Performs one plugin's events of one frame, in order.
class PluginActions {
public:
    PluginActions(App& app, std::string_view caption, PluginProcess& process)
        : app_(app), caption_(caption), process_(process) {}

    void operator()(UiTree& tree) { process_.screen.apply_ui_tree(std::move(tree)); }

    void operator()(const plugin::Log& line) { log(line.text); }

    void operator()(const plugin::Open& open) {
        write_log();
        open_or_log(app_, open.target, fmt::format("Plugin could not open {}", open.target));
    }

    void operator()(const plugin::Notify& notify) {
        const std::string title = notify.title.value_or(std::string(caption_));
        if (app_.events.alerts.size() < MOST_OPEN_ALERTS) {
            push_alert(app_.events, title, notify.text, notify.seconds, app_.frame_time);
        } else {
            log(fmt::format("{}: {}", title, notify.text));
        }
    }

    void operator()(const plugin::End& end) {
        if (end.kill) process_.child.kill();
        process_.stopped = true;
    }

    void log(std::string_view text) { lines_.push_back(fmt::format("[{}] {}", caption_, text)); }

    // A hundred lines in a frame open the file once.
    void write_log() { log_push_each(app_.log, std::exchange(lines_, {})); }

private:
    App& app_;
    std::string_view caption_;
    PluginProcess& process_;
    std::vector<std::string> lines_;
};

void poll_plugin(App& app, std::size_t index, PluginProcess& process) {
    const bool visible = app.current_tab == TabId(TabKind::Plugin, index);
    if (std::exchange(process.last_visible, visible) != visible) {
        process.send_plugin_message(visible_message(visible));
    }
    process.set_in_sight(visible, app.current_tab == TabId(TabKind::Log));
    // Nobody types into a screen that is not shown.
    if (!visible) process.screen.typing_in(std::nullopt);

    PluginActions actions(app, app.plugin_host.plugins[index].manifest->tab, process);
    for (PluginEvent& event : process.take_events(app.frame_time)) std::visit(actions, event);
    if (const auto exit_code = process.stopped ? std::nullopt : process.child.poll_exit()) {
        process.stopped = true;
        actions.log(fmt::format("stopped ({}).", exit_text(*exit_code)));
    }
    actions.write_log();
}

}  // namespace

PluginState::PluginState() = default;
PluginState::~PluginState() = default;

bool is_plugin_enabled(const App& app, std::size_t index) {
    const auto& plugins = app.plugin_host.plugins;
    const auto& enabled = app.store.plugins_enabled;
    return index < plugins.size() && plugins[index].manifest &&
           std::find(enabled.begin(), enabled.end(), plugins[index].key) != enabled.end();
}

void set_plugin_enabled(App& app, std::size_t index, bool enabled) {
    const std::string& key = app.plugin_host.plugins[index].key;
    std::erase(app.store.plugins_enabled, key);
    if (enabled) {
        app.store.plugins_enabled.push_back(key);
        start_plugin(app, index);
    } else {
        stop_plugin(app, index);
        if (app.current_tab == TabId(TabKind::Plugin, index)) app.current_tab = TabKind::Settings;
    }
    save_store(app);
}

void start_plugin(App& app, std::size_t index) {
    PluginState& state = app.plugin_host;
    if (index >= state.plugins.size() || !state.plugins[index].manifest) return;
    const auto& [key, dir, manifest] = state.plugins[index];
    auto process = PluginProcess::start(plugin_command(*manifest, dir), app.wake);
    if (!process) {
        log_push(app.log, fmt::format("Plugin {} failed: {}", manifest->name, process.error()));
        state.plugin_errors[key] = process.error();
        return;
    }
    log_push(app.log, fmt::format("Plugin Loaded: {}", manifest->name));
    state.plugin_errors.erase(key);
    state.plugin_processes[key] = std::move(*process);
}

void stop_plugin(App& app, std::size_t index) {
    PluginState& state = app.plugin_host;
    if (index >= state.plugins.size()) return;
    auto record = state.plugin_processes.extract(state.plugins[index].key);
    if (!record) return;
    shutdown_plugin_process(std::move(record.mapped()));
    log_push(app.log, fmt::format("Plugin Stopped: {}", record.key()));
}

void start_enabled_plugins(App& app) {
    for (std::size_t i = 0; i < app.plugin_host.plugins.size(); ++i) {
        if (is_plugin_enabled(app, i)) start_plugin(app, i);
    }
}

void stop_all_plugins(App& app) {
    for (auto& [key, process] : std::exchange(app.plugin_host.plugin_processes, {})) {
        shutdown_plugin_process(std::move(process));
    }
}

void rescan_plugins(App& app) {
    stop_all_plugins(app);
    if (app.current_tab.kind == TabKind::Plugin) app.current_tab = TabKind::Settings;
    app.plugin_host.plugins = scan_plugins(plugins_folder());
    start_enabled_plugins(app);
}

bool install_example_plugin(App& app, const Path& folder) {
    const Path dir = folder / "hello-python";
    Result<void> done = platform::create_folders(dir);
    if (done) done = platform::write_file(dir / "plugin.json", assets::example_plugin_manifest());
    if (done) done = platform::write_file(dir / "plugin.py", assets::example_plugin_program());
    log_push(app.log, done ? fmt::format("Example plugin installed in {}", dir)
                           : fmt::format("Could not install the example plugin: {}", done.error()));
    return static_cast<bool>(done);
}

// What a plugin sends changes its own tab, which is drawn in every frame while it is shown, the
// log, which the Log tab's key counts, and the alerts, each a window of its own. So it stirs no
// window, and a busy plugin whose tab is hidden costs next to nothing.
void poll_plugins(App& app) {
    PluginState& state = app.plugin_host;
    const std::uint64_t logged_before = lines_pushed(app.log);
    for (std::size_t i = 0; i < state.plugins.size(); ++i) {
        if (!state.plugins[i].manifest) continue;
        const auto record = state.plugin_processes.find(state.plugins[i].key);
        if (record != state.plugin_processes.end()) poll_plugin(app, i, *record->second);
    }
    app.log_end_seen += lines_pushed(app.log) - logged_before;
}

}  // namespace kestil
