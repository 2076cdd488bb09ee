/*
 * Draws the Settings tab and applies what the user changes there. Plain options are edited in
 * place in the store, and the tab compares them before and after drawing and saves when they
 * differ. Creating pads, spreading them and hiding tabs lie outside that comparison, so those
 * actions save by themselves. Text being typed, list choices and the battery reading are kept in
 * the settings state, as the widgets are drawn anew in each frame.
 */
#include "app/settings/settings_ui.h"

#include <algorithm>
#include <array>
#include <tuple>

#include <fmt/core.h>

#include "app/backup/data_backup_steps.h"
#include "app/control_panel.h"
#include "app/events/music.h"
#include "app/pads/launching.h"
#include "app/plugins/plugin_ui.h"
#include "app/window_routines.h"
#include "base/text.h"
#include "core/backup/data_backup.h"
#include "core/launcher/launch.h"
#include "core/launcher/shortcut.h"
#include "core/store/store_file.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr std::array<std::string_view, 4> FONT_SIZE_NAMES{"Large", "Normal", "Small", "Smaller"};
constexpr std::array<std::uint32_t, 7> AUTO_CLOSE_CHOICES{15, 30, 60, 120, 300, 600, 1800};
constexpr std::array<std::uint32_t, 4> BACKUP_KEEP_CHOICES{5, 10, 20, 50};
constexpr gui::Frame TABS_BOX_FRAME{
    .margin = gui::Margin::all(6), .fill = gui::WHITE, .outline = gui::rgb(150, 150, 150)};
constexpr float TALLEST_TABS_LIST = 156;
constexpr double BATTERY_POLL_SECONDS = 30;
// Below it the options no longer fit in columns.
constexpr float NARROWEST_GRID = 640;

// The options that widgets change in place, and that are saved when they differ afterwards.
auto options_of(const Store& s) {
    // Makes copies, not references, or the state before drawing would change along with the store
    // and never differ. An option that a widget edits in place must be listed here, or changing it
    // does not cause a save.
    return std::make_tuple(s.large_font, s.small_font, s.start_hidden, s.auto_close,
                           s.auto_close_secs, s.always_on_top, s.show_log, s.auto_backup,
                           s.auto_backup_keep, s.show_clock, s.clock_transparent, s.trigger,
                           s.reveal_px);
}

// The value need not be one of the choices: 45 seconds is shown as it is, with no row marked, and
// stays until the user picks another.
template <std::size_t N, typename TextOf>
void number_choice(Ui& ui, std::string_view name, float width, std::uint32_t& value,
                   const std::array<std::uint32_t, N>& choices, TextOf text_of) {
    drop_down(ui, name, text_of(value), width, [&] {
        for (const std::uint32_t choice : choices) {
            if (selectable(ui, choice == value, text_of(choice)).clicked) value = choice;
        }
    });
}

void create_pad(App& app) {
    std::vector<Pad>& pads = app.store.pads;
    // The size is the index the new pad will get. When the name is refused, the typed text stays
    // in the box to be corrected.
    const Result<std::string> name = check_pad_name(pads, pads.size(), app.settings.new_pad_name);
    if (!name) return log_push(app.log, name.error());
    pads.push_back({.name = *name});
    log_push(app.log, "Pad created: " + *name);
    app.settings.new_pad_name.clear();
    save_store(app);
}

void spread_pads(App& app, float monitor_width) {
    if (app.store.pads.empty()) return;
    refactor_pads(app.store, monitor_width - 10);
    // The pads have new positions, so the record of windows already placed no longer holds.
    app.pads.pad_viewports_placed.clear();
    save_store(app);
}

void add_typed_path(App& app) {
    const std::string text(trim(app.settings.add_path_text));
    if (text.empty()) return;
    Item item = item_from_path(text);
    // A web address keeps the typed text as both name and command, in place of what was made of it
    // as a path.
    if (is_web_target(item.cmdline)) item = {.name = text, .cmdline = text};
    add_item_to_pad(app, app.settings.add_path_pad, std::move(item));
    app.settings.add_path_text.clear();
}

void set_tab_shown(App& app, const TabRow& row, bool shown) {
    // The log's flag is one of the compared options, so `settings_tab` saves it. The other tabs
    // are kept by caption in `tabs_off`, which is not compared and needs the save below.
    if (row.tab == TabKind::Log) {
        app.store.show_log = shown;
        return;
    }
    // Erased in either case, so that a caption is not listed twice when a tab is hidden.
    std::erase(app.store.tabs_off, row.caption);
    if (!shown) app.store.tabs_off.emplace_back(row.caption);
    save_store(app);
}

std::string_view trigger_name(const Store& store) {
    return HOTKEY_TRIGGER_NAMES[static_cast<std::size_t>(trigger_of(store))];
}

void new_pad_row(App& app, Ui& ui) {
    label(ui, "New Pad:");
    text_field(ui, "new pad", app.settings.new_pad_name, {.width = 200});
    if (button(ui, "Create Pad").clicked) create_pad(app);
}

// Built-in hotkeys come first, then those of the items, pad by pad. A hotkey of 0 means that the
// item has none.
std::vector<std::string> hotkey_list_items(const Store& store) {
    std::vector<std::string> rows;
    rows.reserve(std::size(BUILTIN_HOTKEYS));
    for (const BuiltinHotkey& builtin : BUILTIN_HOTKEYS) {
        rows.push_back(fmt::format("{} --- {}", builtin.label, builtin.description));
    }
    for (const Pad& pad : store.pads) {
        for (const Item& item : pad.items) {
            if (item.hotkey == 0) continue;
            rows.push_back(fmt::format("{} --- {}", hotkey_key_name(item.hotkey), item.name));
        }
    }
    return rows;
}

void hotkey_list_combo(App& app, Ui& ui) {
    const std::vector<std::string> rows = hotkey_list_items(app.store);
    std::size_t& shown = app.settings.hotkey_list_sel;
    // The list shrinks when an item or its hotkey goes: with row 12 chosen and 12 rows left, the
    // choice becomes 11. This relies on at least one built-in hotkey, as 0 - 1 would wrap round.
    shown = std::min(shown, rows.size() - 1);
    label(ui, "Hotkeys:");
    choose_from(ui, "hotkey list", std::min(470.F, ui.wrap_width()), rows, shown);
    label(ui, fmt::format("Tap {} twice, then the key.", trigger_name(app.store)));
}

void trigger_key_row(App& app, Ui& ui) {
    label(ui, "Trigger key:");
    auto trigger = static_cast<std::size_t>(trigger_of(app.store));
    if (choose_from(ui, "trigger", 190, HOTKEY_TRIGGER_NAMES, trigger)) {
        app.store.trigger = static_cast<std::uint8_t>(trigger);
    }
    if (app.store.trigger != 0) {
        label(ui, "With Shift, the Control Panel hotkey (Left Shift) is not usable.");
    }
}

void font_size_combo(Store& store, Ui& ui) {
    label(ui, "Font Size:");
    // Two stored fields become one index into the names. Large is 0, and otherwise `small_font` 0,
    // 1 and 2 give Normal, Small and Smaller at 1, 2 and 3; a stored 5 is capped to Smaller.
    std::size_t size = store.large_font ? 0 : std::min<std::size_t>(store.small_font, 2) + 1;
    if (!choose_from(ui, "font size", 90, FONT_SIZE_NAMES, size)) return;
    // The way back: index 3 stores `small_font` 2, and Large sets it to 0 so that the two fields
    // do not contradict each other.
    store.large_font = size == 0;
    store.small_font = static_cast<std::uint8_t>(size == 0 ? 0 : size - 1);
}

void auto_close_row(Store& store, Ui& ui) {
    checkbox(ui, store.auto_close, "Auto Close");
    number_choice(ui, "auto close time", 80, store.auto_close_secs, AUTO_CLOSE_CHOICES,
                  auto_close_duration_text);
}

void settings_options(App& app, Ui& ui) {
    Store& store = app.store;
    ui.style().spacing = {24, 12};
    // Holds a label and its control together, so that the grid counts them as one cell. Without it
    // the columns of the rows would not line up.
    const auto cell = [&](gui::Body body) {
        ui.row([&] {
            ui.style().spacing.x = 14;
            body();
        });
    };
    checkbox(ui, store.clock_transparent, "Transparent Clock");
    cell([&] { font_size_combo(store, ui); });
    if (button(ui, "Refactor Pads").clicked) spread_pads(app, monitor_size(ui.context()).x);
    if (button(ui, "Clear Log").clicked) clear_log(app.log);
    ui.end_row();

    checkbox(ui, store.start_hidden, "Start Hidden");
    cell([&] { auto_close_row(store, ui); });
    checkbox(ui, store.show_clock, "Show Clock");
    // Taken from the player itself, not from a stored option, so the box shows whether music is
    // there. The call below flips the state and does not set it to the box's value.
    bool playing = app.background_music != nullptr;
    if (checkbox(ui, playing, "Background Music").changed) toggle_background_music(app);
    ui.end_row();

    checkbox(
        ui, store.always_on_top, "Always on Top",
        {.tooltip = "Keep undocked pads and the Control Panel above other windows. Docked ones "
                    "always are."});
}

void tabs_list(App& app, Ui& ui) {
    ui.style().spacing.y = 4;
    for (const TabRow& row : TAB_TABLE) {
        // These two have no box, since hiding Settings would also hide the way to bring it back.
        if (row.tab == TabKind::Notebook || row.tab == TabKind::Settings) continue;
        bool shown = tab_visible(app, row.tab);
        if (checkbox(ui, shown, row.caption).changed) set_tab_shown(app, row, shown);
    }
    const auto& plugins = app.plugin_host.plugins;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        // Skipped plugins still count in `i`, because the checkbox needs the index into the full
        // list.
        if (plugins[i].manifest)
            plugin_checkbox(app, ui, i, plugins[i].manifest->tab + " (plugin)");
    }
}

void tabs_box(App& app, Ui& ui) {
    label(ui, "Tabs (Notebook and Settings are always shown):");
    ui.frame(TABS_BOX_FRAME, [&] {
        ui.scroll_area("tabs", {.height = TALLEST_TABS_LIST, .shrink = true},
                       [&] { tabs_list(app, ui); });
    });
}

// The tab is drawn in each frame, but the host is asked only once more than 30 seconds have
// passed: after a reading at 100, one at 130 is still too early. The text returned is the stored
// one, which the next poll replaces.
const std::string& battery_line(App& app) {
    SettingsState& state = app.settings;
    if (app.frame_time - state.battery_polled_at > BATTERY_POLL_SECONDS) {
        const std::optional<int> percent = app.host.battery_percent();
        state.battery_text = percent ? fmt::format("Battery Level: {}", *percent) : "No Battery";
        state.battery_polled_at = app.frame_time;
    }
    return state.battery_text;
}

void reveal_slider_row(App& app, Ui& ui) {
    label(ui, "Reveal");
    double reveal = app.store.reveal_px;
    if (slider(ui, "reveal", reveal, {.min = 2, .max = 28, .step = 1}).changed) {
        // The store holds a float and the slider works on a double, so the value is written back
        // just when the user moves it.
        app.store.reveal_px = static_cast<float>(reveal);
    }
    ui.space(24);
    label(ui, battery_line(app));
}

void pad_choice_items(App& app, Ui& ui) {
    for (std::size_t i = 0; i < app.store.pads.size(); ++i) {
        if (selectable(ui, i == app.settings.add_path_pad, app.store.pads[i].name).clicked) {
            app.settings.add_path_pad = i;
        }
    }
}

void add_path_row(App& app, Ui& ui) {
    text_field(ui, "add path", app.settings.add_path_text);
    if (button(ui, "Add").clicked) add_typed_path(app);
}

void data_folder_row(App& app, Ui& ui) {
    const Path folder = data_dir();
    label(ui, "Data folder:");
    label(ui, folder.text());
    if (button(ui, "Open").clicked) open_folder_or_log(app, folder, "Open data folder");
}

void auto_backup_row(App& app, Ui& ui) {
    checkbox(ui, app.store.auto_backup, "Back up the data folder automatically");
    label(ui, "Keep");
    number_choice(ui, "backups kept", 50, app.store.auto_backup_keep, BACKUP_KEEP_CHOICES,
                  [](std::uint32_t count) { return std::to_string(count); });
}

void data_backup_status_row(App& app, Ui& ui) {
    label(ui, "Last data backup: " + newest_data_backup_text(app));
    // Greyed out while a backup's receiver is there, so that a second one cannot be started from
    // here meanwhile.
    if (button(ui, "Back Up Now", {.enabled = !app.data_backup.data_backup_rx}).clicked) {
        start_auto_backup(app, true);
    }
    if (button(ui, "Open Folder").clicked)
        open_folder_or_log(app, data_backup_folder(), "Open backup folder");
}

void settings_tab_ui(App& app, Ui& ui) {
    ui.claim_available();
    ui.style().spacing = {14, 14};
    // Takes a plain function pointer, so each row function has the same two parameters and cannot
    // capture anything.
    const auto row = [&](void (*widgets)(App&, Ui&)) {
        ui.wrapping_row([&] { widgets(app, ui); });
    };

    row(new_pad_row);
    row(hotkey_list_combo);
    row(trigger_key_row);
    // Below 640 the same widgets wrap from line to line, as the columns of the grid would not fit.
    ui.group(ui.available().width() < NARROWEST_GRID ? gui::Flow::right_wrapping : gui::Flow::grid,
             [&] { settings_options(app, ui); });
    tabs_box(app, ui);
    row(reveal_slider_row);
    separator(ui);

    label(ui,
          "Add an icon to a pad without dragging: pick the pad, type a file, folder, program or "
          "web address, then press Add.");
    // Without pads there is nothing to choose from, so the row is left out, while the path box
    // below stays.
    if (!app.store.pads.empty()) row(pad_choice_items);
    row(add_path_row);
    row(data_folder_row);
    row(auto_backup_row);
    row(data_backup_status_row);
    separator(ui);

    plugins_section(app, ui);
    separator(ui);
    label(ui, fmt::format("Kestil version {}", BUILD_STAMP), {.color = gui::rgb(70, 70, 70)});
}

}  // namespace

// The options are copied before anything is drawn and compared after all widgets have run, so
// several changes in one frame lead to one save here.
void settings_tab(App& app, Ui& ui) {
    const auto before = options_of(app.store);
    ui.scroll_area("settings", {},
                   [&] { ui.frame(TAB_PANEL_FRAME, [&] { settings_tab_ui(app, ui); }); });
    if (options_of(app.store) != before) save_store(app);
}

}  // namespace kestil
