#include "app/pads/pad_menus.h"

#include <algorithm>

#include <fmt/core.h>

#include "app/pads/launching.h"
#include "app/pads/quick_ui.h"
#include "base/text.h"
#include "core/launcher/launch.h"
#include "core/launcher/shortcut.h"
#include "gui/widgets.h"
#include "platform/folders.h"

namespace kestil {
namespace {

void toggle_docking(App& app, Pad& pad) {
    pad.floating = !pad.floating;
    if (!pad.floating) app.pads.open_pads.insert(pad.name);
    app.pads.pad_viewports_placed.erase(pad.name);
    save_store(app);
}

void hide_pad(App& app, Pad& pad) {
    if (std::exchange(pad.floating, false)) app.pads.pad_viewports_placed.erase(pad.name);
    app.pads.open_pads.erase(pad.name);
    save_store(app);
}

void sort_icons_menu(App& app, Ui& ui, Pad& pad) {
    const auto sort_entry = [&](std::string_view caption, auto before) {
        if (!menu_entry(ui, caption)) return;
        std::stable_sort(pad.items.begin(), pad.items.end(), before);
        save_store(app);
    };
    sort_entry("A to Z",
               [](const Item& a, const Item& b) { return less_ignore_case(a.name, b.name); });
    sort_entry("Most Used First",
               [](const Item& a, const Item& b) { return a.launches > b.launches; });
}

void all_pads_menu(App& app, Ui& ui) {
    if (menu_entry(ui, "Open")) {
        for (const Pad& pad : app.store.pads) app.pads.open_pads.insert(pad.name);
    }
    if (menu_entry(ui, "Close")) app.pads.open_pads.clear();
}

void pad_menu_entries(App& app, Ui& ui, std::size_t index) {
    Pad& pad = app.store.pads[index];
    if (menu_entry(ui, "Toggle Control Panel")) app.show_panel = !app.show_panel;
    if (menu_entry(ui, "Toggle Pad Docking")) toggle_docking(app, pad);
    if (menu_entry(ui, "Quick Launch...")) toggle_quick_launch(app.quick);
    submenu(ui, "Sort Icons", [&] { sort_icons_menu(app, ui, pad); });
    if (menu_entry(ui, "Rename Pad")) app.pads.pad_dialog = PadDialog{index, RenamePad{pad.name}};
    if (menu_entry(ui, "Delete Pad")) app.pads.pad_dialog = PadDialog{index, DeletePad{}};
    if (menu_entry(ui, "Hide Pad")) hide_pad(app, pad);
    submenu(ui, "All Pads", [&] { all_pads_menu(app, ui); });
}

void dialog_fields(Ui& ui, EditIcon& edit) {
    label(ui, "Name");
    text_field(ui, "icon name", edit.name);
    label(ui, "Command");
    text_field(ui, "icon command", edit.cmdline, {.width = 360});
    label(ui, "Arguments (optional)");
    text_field(ui, "icon arguments", edit.args, {.width = 360});
    label(ui, "Hotkey (one letter or digit)");
    text_field(ui, "icon hotkey", edit.hotkey, {.width = 40});
}

void dialog_fields(Ui& ui, const DeleteIcon& /*request*/) {
    label(ui, "Would you like to DELETE the current Icon?");
}

void dialog_fields(Ui& ui, RenamePad& rename) {
    label(ui, "Pad name");
    text_field(ui, "pad name", rename.name);
}

void dialog_fields(Ui& ui, const DeletePad& /*request*/) {
    label(ui, "Delete this pad and all of its icons?");
}

bool is_still_there(const Pad& pad, const ChosenIcon& icon) {
    return icon.index < pad.items.size() && is_same_icon(pad.items[icon.index], icon.item);
}

bool hotkey_text_differs(std::string_view text, std::uint32_t key) {
    return text != hotkey_key_name(key);
}

void confirm(App& app, std::size_t index, const EditIcon& edit) {
    Pad& pad = app.store.pads[index];
    if (!is_still_there(pad, edit.icon)) return;
    Item& item = pad.items[edit.icon.index];
    if (const auto key = parse_item_hotkey(edit.hotkey); key || trim(edit.hotkey).empty()) {
        item.hotkey = key.value_or(0);
    } else if (hotkey_text_differs(edit.hotkey, item.hotkey)) {
        log_push(app.log, fmt::format("Hotkey \"{}\" is not available.", edit.hotkey));
    }
    item.name = edit.name;
    item.args = trim(edit.args);
    if (std::exchange(item.cmdline, edit.cmdline) != edit.cmdline) {
        item.directory = item_from_path(edit.cmdline).directory;
    }
}

void confirm(App& app, std::size_t index, const DeleteIcon& request) {
    Pad& pad = app.store.pads[index];
    if (!is_still_there(pad, request.icon)) return;
    pad.items.erase(pad.items.begin() + static_cast<std::ptrdiff_t>(request.icon.index));
    log_push(app.log, fmt::format("Removed \"{}\" from {}", request.icon.item.name, pad.name));
}

// True when the pad was open.
bool forget_pad(PadRuntime& state, const std::string& name) {
    state.pad_viewports_placed.erase(name);
    state.pad_last_use.erase(name);
    state.pad_drop_targets.erase(name);
    return state.open_pads.erase(name) > 0;
}

void confirm(App& app, std::size_t index, const RenamePad& rename) {
    const Result<std::string> name = check_pad_name(app.store.pads, index, rename.name);
    if (!name) return show_in_log(app, name.error());
    const std::string old_name = std::exchange(app.store.pads[index].name, *name);
    log_push(app.log, fmt::format("Pad renamed: {} -> {}", old_name, *name));
    if (forget_pad(app.pads, old_name)) app.pads.open_pads.insert(*name);
}

void confirm(App& app, std::size_t index, const DeletePad& /*request*/) {
    std::vector<Pad>& pads = app.store.pads;
    log_push(app.log, "Pad deleted: " + pads[index].name);
    forget_pad(app.pads, pads[index].name);
    pads.erase(pads.begin() + static_cast<std::ptrdiff_t>(index));
    app.settings.add_path_pad = 0;
}

}  // namespace

void pad_context_menu(App& app, Ui& ui, gui::Response area, std::size_t pad_index) {
    area.secondary_clicked = area.secondary_clicked && !app.pads.cursor_at_top;
    context_menu(ui, area, [&] { pad_menu_entries(app, ui, pad_index); });
}

void icon_context_menu(App& app, Ui& ui, ItemPlace place) {
    const Item& item = *item_at(app.store.pads, place);
    if (menu_entry(ui, "Copy to Desktop", to_lower(item.cmdline).ends_with(".lnk"))) {
        const Path file(item.cmdline);
        const auto copy =
            copy_to_desktop(file, platform::known_folder(platform::KnownFolder::Desktop));
        if (!copy) {
            log_push(app.log, "Copy to Desktop: " + copy.error());
        } else if (copy->file_name() != file.file_name()) {
            log_push(app.log, fmt::format("Copy to Desktop: another {} is on the Desktop, so this "
                                          "one is {}",
                                          file.file_name(), copy->file_name()));
        }
    }
    if (menu_entry(ui, "Edit")) {
        const std::string hotkey = item.hotkey != 0 ? hotkey_key_name(item.hotkey) : "";
        app.pads.pad_dialog = PadDialog{
            place.pad, EditIcon{{place.item, item}, item.name, item.cmdline, item.args, hotkey}};
    }
    if (menu_entry(ui, "Delete"))
        app.pads.pad_dialog = PadDialog{place.pad, DeleteIcon{{place.item, item}}};
    if (menu_entry(ui, "Run")) launch_item_counted(app, app.store.pads[place.pad].name, item);
}

void pad_dialog_window(App& app, Ui& ui, std::size_t pad_index) {
    std::optional<PadDialog>& open = app.pads.pad_dialog;
    if (!open || open->pad != pad_index) return;
    gui::OkCancel answer;
    dialog(ui, "Kestil", [&] {
        ui.style().button_padding = {10, 10};
        std::visit([&](auto& request) { dialog_fields(ui, request); }, open->request);
        answer = ok_cancel_row(ui);
    });
    if (answer.ok) {
        std::visit([&](const auto& request) { confirm(app, pad_index, request); }, open->request);
        save_store(app);
    }
    if (answer.ok || answer.cancel) open.reset();
}

}  // namespace kestil
