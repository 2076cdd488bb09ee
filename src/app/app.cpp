#include "app/app.h"

#include <array>
#include <tuple>
#include <utility>

#include <fmt/core.h>

#include "app/events/alerts.h"
#include "app/events/event_list.h"
#include "app/pads/hotkey_steps.h"
#include "app/pads/launching.h"
#include "app/plugins/plugin_host.h"
#include "core/backup/data_backup.h"
#include "core/backup/profiles.h"
#include "core/backup/zip_writer.h"
#include "core/store/store_file.h"
#include "core/store/store_json.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/thread.h"

namespace kestil {
namespace {

constexpr std::string_view STORE_SAVE_FAILURE = "SaveConfig File I/O Error";
// What the alert's first lines say is what the user needs; the reason may be read below them.
constexpr std::string_view EXIT_SAVE_FAILED =
    "Kestil could not save your changes, so it stays open. Make room, then Exit again: it saves "
    "if it can, or leaves without saving.\n\n{}";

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
    // One copy of the program runs for a data folder, so a ".part" among the archives that was
    // last written before now is what an earlier run was cut short in. The first frame waits for
    // no listing.
    platform::start_worker([folders = std::array{backups_dir(), data_backup_folder()},
                            started = platform::unix_millis()] {
        for (const Path& archives : folders) remove_parts_from_before(archives, started);
    });
    return app;
}

void on_exit(App& app) {
    stop_all_plugins(app);
    log_push(app.log, "Kestil Shutdown");
    if (app.exit_save == ExitSave::Over) return;
    save_store(app);
    if (app.save_alerts.events) save_events(app);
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
    // A delayed save still under way would otherwise land after this one.
    app.store_writer.wait_until_written();
    take_in_store_writes(app);
    report_save(app, app.save_alerts.store, write_store(app.store, data_dir()), STORE_SAVE_FAILURE);
}

void save_store_later(App& app) {
    if (!app.saving_enabled) return;
    app.store_writer.write_later(write_store_json(app.store), data_dir());
}

void take_in_store_writes(App& app) {
    if (const std::optional<Result<void>> written = app.store_writer.take_outcome())
        report_save(app, app.save_alerts.store, *written, STORE_SAVE_FAILURE);
}

bool ready_to_exit(App& app) {
    const bool last_try = std::exchange(app.exit_save, ExitSave::Over) == ExitSave::Failed;
    // A delayed save still under way would otherwise land after this one; how it went no longer
    // matters, since this one writes the same and more.
    app.store_writer.wait_until_written();
    std::ignore = app.store_writer.take_outcome();
    const Result<void> store =
        app.saving_enabled ? write_store(app.store, data_dir()) : Result<void>{};
    // A reminder whose save failed is only in memory, and would go with the program.
    const Result<void> events = app.save_alerts.events ? write_events(app) : Result<void>{};
    const bool leaving = (store && events) || last_try;
    if (!leaving) {
        app.exit_save = ExitSave::Failed;
        push_error_alert(app, fmt::format(EXIT_SAVE_FAILED, (store ? events : store).error()));
        // It stands for the first alert of a run of kestil.json's failures; one for events.dat's
        // has been raised already.
        if (!store) app.save_alerts.store = true;
    }
    report_save(app, app.save_alerts.store, store, STORE_SAVE_FAILURE);
    report_save(app, app.save_alerts.events, events, EVENTS_SAVE_FAILURE);
    return leaving;
}

void report_save(App& app, bool& alerted, const Result<void>& saved, std::string_view failure) {
    if (saved) {
        alerted = false;
        // Once Exit has nothing left to save, the Exit that leaves without saving belongs to that
        // run of failures alone: a later one that fails stays again.
        if (!app.save_alerts.store && !app.save_alerts.events && app.exit_save == ExitSave::Failed)
            app.exit_save = ExitSave::NotTried;
        return;
    }
    std::string message = fmt::format("{}: {}", failure, saved.error());
    log_push(app.log, message);
    // Otherwise hours of notes or a reminder could be lost without a word but a log line.
    if (!std::exchange(alerted, true)) push_error_alert(app, std::move(message));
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
