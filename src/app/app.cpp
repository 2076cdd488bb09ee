#include "app/app.h"

#include <tuple>
#include <utility>

#include <fmt/core.h>

#include "app/events/alerts.h"
#include "app/events/event_list.h"
#include "app/pads/hotkey_steps.h"
#include "app/pads/launching.h"
#include "app/plugins/plugin_host.h"
#include "core/store/store_file.h"
#include "platform/files.h"

namespace kestil {
namespace {

void load_store_and_log(App& app, const Path& folder) {
    LoadedStore loaded = load_store(folder, legacy_store_path());
    app.store = std::move(loaded.store);
    app.saving_enabled = loaded.saving_enabled;
    app.show_panel = !app.store.start_hidden;
    if (!app.saving_enabled) app.current_tab = TabKind::Log;

    app.log = load_log(log_path(folder));
    log_push(app.log, fmt::format("========Welcome to Kestil ({}) version {} ========", BUILD_TAG,
                                  BUILD_STAMP));
    for (const std::string& message : loaded.messages) log_push(app.log, message);
}

void log_loaded_pads(App& app, const Path& folder) {
    std::size_t items = 0;
    for (const Pad& pad : app.store.pads) items += pad.items.size();
    log_push(app.log, fmt::format("Loaded {} pads with {} items from {}", app.store.pads.size(),
                                  items, store_path(folder)));
}

}  // namespace

std::unique_ptr<App> new_app(Host host, gui::Waker wake) {
    return new_app(std::move(host), std::move(wake), data_dir());
}

std::unique_ptr<App> new_app(Host host, gui::Waker wake, const Path& folder) {
    auto app = std::make_unique<App>();
    app->host = std::move(host);
    app->wake = std::move(wake);

    load_store_and_log(*app, folder);
    start_hotkeys(*app);
    clear_event_form(app->events, local_now(*app));
    app->plugin_host.plugins = scan_plugins(plugins_folder(folder));
    log_loaded_pads(*app, folder);
    log_push(app->log, app->hotkeys.hotkey_rx
                           ? "Keyboard hook: active"
                           : "Keyboard hook: not available, hotkeys use polling");
    start_startup_items(*app);
    start_enabled_plugins(*app);
    return app;
}

void on_exit(App& app) {
    stop_all_plugins(app);
    log_push(app.log, "Kestil Shutdown");
    save_store(app);
}

DateTime local_time(App& app, std::int64_t unix_seconds) {
    if (!app.last_local_time || app.last_local_time->first != unix_seconds) {
        app.last_local_time = {unix_seconds,
                               platform::to_local(unix_seconds).value_or(from_unix(unix_seconds))};
    }
    return app.last_local_time->second;
}

DateTime local_now(App& app) {
    return local_time(app, app.host.unix_seconds());
}

void save_store(App& app) {
    if (!app.saving_enabled) return;
    const auto saved = write_store(app.store, data_dir());
    if (saved) {
        app.save_failure_alerted = false;
        return;
    }
    std::string message = fmt::format("SaveConfig File I/O Error: {}", saved.error());
    log_push(app.log, message);
    // Otherwise hours of notes could be lost at Exit without a word but a log line.
    if (!std::exchange(app.save_failure_alerted, true)) push_error_alert(app, std::move(message));
}

void show_in_log(App& app, std::string_view message) {
    log_push(app.log, message);
    app.current_tab = TabKind::Log;
    app.show_panel = true;
}

void open_or_log(App& app, std::string_view target, std::string_view failure) {
    if (const auto opened = app.host.open(target); !opened) {
        log_push(app.log, fmt::format("{}: {}", failure, opened.error()));
    }
}

void open_folder_or_log(App& app, const Path& folder, std::string_view failure) {
    std::ignore = platform::create_folders(folder);
    open_or_log(app, folder.text(), failure);
}

}  // namespace kestil
