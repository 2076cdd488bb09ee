// The application object: one for the process, read and written by the UI thread alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/backup/backup_state.h"
#include "app/events/events_state.h"
#include "app/help/help_state.h"
#include "app/host.h"
#include "app/log/log_tab_state.h"
#include "app/news/news_state.h"
#include "app/notes/notebook_state.h"
#include "app/pads/launcher_state.h"
#include "app/plugins/plugin_state.h"
#include "app/settings/settings_state.h"
#include "app/tabs.h"
#include "core/log/logbuf.h"
#include "core/store/store.h"
#include "core/store/store_writer.h"
#include "gui/display.h"

namespace kestil {

namespace gui {
class Context;
class Ui;
}  // namespace gui
using gui::Ui;

inline constexpr std::string_view BUILD_STAMP = "202612170950";
inline constexpr std::string_view BUILD_TAG = "x64";

// None until first shown; null when it does not decode.
struct BrandTextures {
    std::optional<gui::Texture> icon;
    std::optional<gui::Texture> logo;
};

// Whether a file's failed saves have raised their alert: one for each run of failures, so that a
// save retried every second does not bury the screen, and again once a save of it has succeeded.
// So each also says whether the file's last save failed.
struct SaveAlerts {
    bool store = false;
    bool events = false;
    bool profiles = false;
};

// Exit saves first: kestil.json, and events.dat when its last save failed. When that fails the
// program stays, with what the user typed, and the next Exit leaves whatever its own save does,
// unless saves since have left nothing unsaved. Once Exit leaves, nothing is saved again.
enum class ExitSave { NotTried, Failed, Over };

// Times are seconds on the UI clock.
struct App {
    Host host;
    // For workers: starts a frame, so that what they have sent is seen at once.
    gui::Waker wake;

    Store store;
    LogBuffer log;

    // Saving. A file that could not be loaded is never written over.
    bool saving_enabled = true;
    SaveAlerts save_alerts;
    ExitSave exit_save = ExitSave::NotTried;
    std::optional<double> store_dirty_since;
    std::optional<double> notes_dirty_since;
    // The delayed saves write through it.
    StoreWriter store_writer;

    // The frame.
    double frame_time = 0;
    std::optional<MousePoll> mouse_poll;
    bool mouse_active = false;  // it moved or a button was down, by the last two samples
    double mouse_active_at = 0;
    bool mouse_sample_passed_over = false;
    // Windows are drawn again when the log grows, and when a step that changed what they show
    // without a log line says so here.
    bool unlogged_change = false;
    std::uint64_t log_end_seen = 0;

    // The Control Panel.
    bool show_panel = true;
    TabId current_tab = TabKind::Notebook;
    double panel_settle_until = 0;
    std::optional<bool> panel_applied_floating;
    // Counted by a worker: later starts of the program for the same data folder.
    std::shared_ptr<std::atomic<std::uint64_t>> later_starts =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t later_starts_seen = 0;
    LogTabState log_tab;
    NotebookState notebook;
    HelpState help;
    SettingsState settings;

    PadRuntime pads;
    IconCache icon_cache;
    HotkeyRuntime hotkeys;
    QuickLaunchState quick;
    BackupTabState backup;
    DataBackupState data_backup;
    NewsState news;
    PluginState plugin_host;

    // Events, sounds, the clock and the calendar.
    EventsState events;
    std::unique_ptr<BackgroundMusic> background_music;
    ClockState clock;
    std::optional<Date> calendar_month;                                // any day of the month shown
    std::optional<std::pair<std::int64_t, DateTime>> last_local_time;  // see `local_time`

    // Shared by the windows.
    BrandTextures brand;
    bool rounded_a_window = false;
};

// Everything that happens before the first frame, for the data folder `folder`; without it the
// folder is looked up.
std::unique_ptr<App> new_app(Host host, gui::Waker wake, const Path& folder);
std::unique_ptr<App> new_app(Host host, gui::Waker wake);
void update(App& app, gui::Context& context);
void on_exit(App& app);

// By the host's clock. The system is slow to convert, so it is asked once for each second.
DateTime local_time(App& app, std::int64_t unix_seconds);
DateTime local_now(App& app);

// Writes kestil.json now; a failure becomes a log line.
void save_store(App& app);
// The same off the UI thread, for the saves that come often; `take_in_store_writes` reports how
// they went. `save_store` waits for them first.
void save_store_later(App& app);
void take_in_store_writes(App& app);

// The save of Exit: gives whether the program may end now.
[[nodiscard]] bool ready_to_exit(App& app);

// Logs a failed save as "<failure>: <why>", and raises the alert for the first of a run of them.
void report_save(App& app, bool& alerted, const Result<void>& saved, std::string_view failure);

// Logs a failure that the user has to see, and brings out the Log tab.
void show_in_log(App& app, std::string_view message);

// Opens a path or an address with its default program; a failure is logged as "<failure>: <why>".
void open_or_log(App& app, std::string_view target, std::string_view failure);
// The same for a folder, which is created first.
void open_folder_or_log(App& app, const Path& folder, std::string_view failure);

}  // namespace kestil
