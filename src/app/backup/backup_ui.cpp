#include "app/backup/backup_ui.h"

#include "app/backup/backup_list.h"
#include "base/text.h"
#include "core/backup/backup.h"
#include "gui/widgets.h"
#include "platform/folders.h"

namespace kestil {
namespace {

constexpr float MIDDLE_WIDTH = 90;
constexpr float BUTTON_HEIGHT = 26;
constexpr float STATUS_HEIGHT = 26;
constexpr std::string_view SUGGESTED_NAME = "Backup";

// One that cannot be read does not become the current one: Run would save an empty list over it.
void choose_profile(App& app, const std::string& name) {
    Result<BackupProfile> profile = read_backup_profile(profiles_folder(), name);
    if (!profile) return log_push(app.log, "Backup Error: " + profile.error());
    app.backup.profile = std::move(*profile);
    app.backup.current_name = name;
    app.backup.item_selection.rows.clear();
}

void set_up_tab(App& app) {
    BackupTabState& state = app.backup;
    state.profile_names = list_backup_profiles(profiles_folder());
    if (!state.profile_names.empty()) choose_profile(app, state.profile_names.back());
    state.browser = browse_folder(
        platform::known_folder(platform::KnownFolder::Desktop).value_or(Path(".")).text());
}

void save_backup_profile(App& app) {
    BackupTabState& state = app.backup;
    if (state.current_name.empty()) {
        state.name_dialog = {BackupNameDialog::FirstProfile, std::string(SUGGESTED_NAME)};
        return;
    }
    report_save(app, app.save_alerts.profiles,
                write_in_profiles_folder(profiles_folder(), state.current_name,
                                         backup_profile_text(state.profile)),
                "Backup Error: could not save profile");
}

void run_backup_profile(App& app, std::string_view entered_name) {
    BackupTabState& state = app.backup;
    const DateTime now = local_now(app);
    std::string name = clean_backup_name(entered_name);
    if (name.empty()) name = clean_backup_name(state.current_name);
    if (state.profile.datetime_in_backup_name) name += backup_name_timestamp(now);
    state.running_job = start_backup({
        .zip_path = backups_dir() / (name + ".zip"),
        .comment = "Backup made by Kestil at: " + format_time(now, "%m/%d/%Y %I:%M:%S %p"),
        .items = state.profile.items,
        .use_folder_structure = state.profile.use_folder_structure,
    });
    state.status = "Starting backup...";
}

void on_run_clicked(App& app) {
    BackupTabState& state = app.backup;
    save_backup_profile(app);
    if (state.current_name.empty()) return;
    if (state.profile.items.empty()) {
        state.status = "Nothing to back up. Add files or folders first.";
    } else if (state.profile.prompt_backup_name) {
        state.name_dialog = {BackupNameDialog::BackupName, state.current_name};
    } else {
        run_backup_profile(app, state.current_name);
    }
}

void on_name_entered(App& app, const BackupNameDialog& request) {
    BackupTabState& state = app.backup;
    if (request.kind == BackupNameDialog::BackupName) return run_backup_profile(app, request.text);
    if (request.kind == BackupNameDialog::NewProfile) state.profile = {};
    state.current_name = clean_backup_name(request.text);
    state.item_selection.rows.clear();
    save_backup_profile(app);
    state.profile_names = list_backup_profiles(profiles_folder());
}

void poll_running_backup(App& app) {
    BackupTabState& state = app.backup;
    const std::shared_ptr<BackupJobState> job = state.running_job;
    std::unique_lock lock(job->mutex);
    std::vector<std::string> lines = std::exchange(job->log_lines, {});
    state.status = backup_progress_text(job->progress);
    if (job->result) {
        lines.push_back(backup_result_line(*job));
        state.status = !*job->result     ? "Backup failed (check log)."
                       : job->had_errors ? "Backup Complete With Errors (check log)."
                                         : "Backup Complete.";
        state.running_job.reset();
    }
    lock.unlock();
    log_push_each(app.log, lines);
}

void profile_combo_entries(App& app, Ui& ui) {
    for (const std::string& name : app.backup.profile_names) {
        const bool current = name == app.backup.current_name;
        if (selectable(ui, current, name).clicked && !current) choose_profile(app, name);
    }
}

void backup_profile_row(App& app, Ui& ui) {
    BackupTabState& state = app.backup;
    drop_down(ui, "profiles", state.current_name, 240, [&] { profile_combo_entries(app, ui); });
    if (button(ui, "Run", {.enabled = !state.running_job}).clicked) on_run_clicked(app);
    if (button(ui, "New").clicked) {
        state.name_dialog = {BackupNameDialog::NewProfile, std::string(SUGGESTED_NAME)};
    }
    ui.group(gui::Flow::left, [&] {
        if (button(ui, "Backup Folder").clicked)
            open_folder_or_log(app, backups_dir(), "Backup Folder");
    });
}

void backup_option_checkboxes(BackupProfile& profile, Ui& ui) {
    ui.style().spacing.x = 16;
    checkbox(ui, profile.prompt_backup_name, "Prompt for Backup Name");
    checkbox(ui, profile.datetime_in_backup_name, "Add Timestamp to Backup Name");
    checkbox(ui, profile.use_folder_structure, "Use Folder Structure");
}

void browser_list(BackupTabState& state, Ui& ui, Vec2 size) {
    FileBrowser& browser = state.browser;
    const auto row_at = [&](std::size_t i) {
        return BackupListRow{browser.rows[i].name, browser.rows[i].kind};
    };
    const auto opened =
        framed_backup_list(ui, "disk", size, {browser.rows.size(), row_at}, browser.selection);
    if (!opened) return;
    if (browser.rows[*opened].kind == BrowserRowKind::File) {
        add_browser_rows(state.profile.items, browser, {*opened});
    } else {
        browser = browse_folder(row_path(browser, browser.rows[*opened]));
        ui.reset_scroll("disk");
    }
}

void backup_item_list(BackupTabState& state, Ui& ui, Vec2 size) {
    std::vector<ProfileItem>& items = state.profile.items;
    const auto row_at = [&](std::size_t i) {
        const bool is_folder = items[i].kind == ProfileItemKind::Folder;
        return BackupListRow{items[i].path,
                             is_folder ? BrowserRowKind::Folder : BrowserRowKind::File};
    };
    if (const auto row =
            framed_backup_list(ui, "archive", size, {items.size(), row_at}, state.item_selection)) {
        remove_items(items, {*row});
        state.item_selection.rows.clear();
    }
}

void backup_list_buttons(App& app, Ui& ui, float list_height) {
    BackupTabState& state = app.backup;
    std::vector<ProfileItem>& items = state.profile.items;
    ui.style().spacing.y += 4;
    const float spare = list_height - 5 * (BUTTON_HEIGHT + ui.style().spacing.y);
    ui.space(std::max(std::min(list_height / 3 - 40, spare), 0.F));
    const auto pressed = [&](std::string_view caption) {
        return button(ui, caption, {.min_size = {MIDDLE_WIDTH, BUTTON_HEIGHT}}).clicked;
    };
    if (pressed("Save")) save_backup_profile(app);
    if (pressed("Add")) add_browser_rows(items, state.browser, state.browser.selection.rows);
    if (pressed("Delete")) remove_items(items, std::exchange(state.item_selection, {}).rows);
    if (pressed("Clear")) {
        items.clear();
        state.item_selection.rows.clear();
    }
    if (pressed("All")) state.browser.selection.select_range(0, state.browser.rows.size());
}

void backup_lists(App& app, Ui& ui) {
    const Vec2 room = ui.available().size();
    const Vec2 size{std::max((room.x - MIDDLE_WIDTH - 16) / 2, 120.F),
                    std::max(room.y - STATUS_HEIGHT, 80.F)};
    ui.group(gui::Flow::right_top, [&] {
        browser_list(app.backup, ui, size);
        ui.column([&] { backup_list_buttons(app, ui, size.y); });
        backup_item_list(app.backup, ui, size);
    });
}

gui::OkCancel backup_name_dialog(BackupTabState& state, Ui& ui, bool for_profile) {
    std::string& text = state.name_dialog->text;
    label(ui,
          for_profile ? "Enter a name for this Backup Profile." : "Enter a name for this Backup.");
    text_field(ui, "backup name", text, {.width = 300});
    const bool taken = for_profile && is_profile_name_taken(profiles_folder(), state.profile_names,
                                                            clean_backup_name(text));
    if (taken)
        label(ui, "That name already exists. Use a different name.", {.color = gui::ERROR_COLOR});
    return ok_cancel_row(ui, !taken && !trim(text).empty());
}

void name_dialog_window(App& app, Ui& ui) {
    std::optional<BackupNameDialog>& open = app.backup.name_dialog;
    if (!open) return;
    const bool for_profile = open->kind != BackupNameDialog::BackupName;
    gui::OkCancel answer;
    dialog(ui, for_profile ? "New Backup Profile" : "Ready to Backup",
           [&] { answer = backup_name_dialog(app.backup, ui, for_profile); });
    if (answer.cancel) open.reset();
    if (answer.ok && open) on_name_entered(app, *std::exchange(open, std::nullopt));
}

// A line that must not grow, since the lists take all the rest.
Rect one_line(Ui& ui, std::string_view text, const gui::TextStyle& style = {}) {
    return label(ui, ui.window().lay_out(text, style, {.width = ui.wrap_width(), .max_rows = 1}))
        .rect;
}

}  // namespace

void backup_tab(App& app, Ui& ui) {
    BackupTabState& state = app.backup;
    ui.claim_available();
    if (!std::exchange(state.initialised, true)) set_up_tab(app);
    if (state.running_job) poll_running_backup(app);

    ui.row([&] { backup_profile_row(app, ui); });
    ui.wrapping_row([&] { backup_option_checkboxes(state.profile, ui); });
    ui.space(4);
    one_line(ui, state.browser.folder.empty() ? "Drives" : state.browser.folder, gui::strong(16));
    label(ui, "Files on Disk");
    backup_lists(app, ui);
    ui.space(4);
    const Rect status = one_line(ui, state.status);
    // In a small panel the tab scrolls, and what a click on Run did must not wait below its edge.
    // A run's progress, which changes in every frame, leaves the tab where the user scrolled it.
    const bool running = state.running_job != nullptr;
    if (state.status != state.status_in_view && !(running && state.status_in_view_running)) {
        ui.scroll_into_view(status);
    }
    state.status_in_view = state.status;
    state.status_in_view_running = running;
    name_dialog_window(app, ui);
}

}  // namespace kestil
