/*
 * Draws the notebook tab: the strip of notes, the format toolbar, the editor and the dialogs for
 * renaming and deleting. The store holds each note's text with one format per character, and
 * app.notebook holds an editor for each note, at the same index. Changes of the text pass through
 * the editor, after which carry_formats brings the formats in step, so that undo can restore both.
 * The toolbar and the style keys act on the selection last seen in the editor. They run before the
 * editor is drawn, so it shows their result in the same frame.
 */
#include "app/notes/notes_ui.h"

#include <fmt/core.h>

#include "app/notes/note_looks.h"
#include "base/text.h"
#include "gui/fonts.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::Color TAB_FILL = gui::rgb(212, 212, 212);
constexpr gui::Frame EDITOR_FRAME{.margin = gui::Margin::all(4),
                                  .rounding = 6,
                                  .fill = gui::BLACK,
                                  .outline = gui::rgb(90, 90, 90)};
constexpr gui::Color EDITOR_SELECTION = gui::rgb(38, 79, 140);
// Names both the text field and the id that focus is given to and tested on, so the two uses must
// stay the same.
constexpr std::string_view EDITOR = "note editor";
constexpr std::string_view EDITOR_SCROLL = "note";
constexpr int EDITOR_ROWS = 24;
constexpr float LIST_WIDTH = 80;
constexpr float DASH_SIZE = 15;
constexpr std::size_t LONGEST_TITLE = 30;
// As a time of the last change, this has the next frame save.
constexpr double LONG_AGO = 0;

struct StyleButton {
    std::uint8_t bit;
    std::string_view letter;
    std::string_view name;
    gui::Key key;
    gui::TextStyle look;
};

constexpr StyleButton STYLE_BUTTONS[] = {
    {NOTE_BOLD, "B", "Bold", gui::Key::b, gui::strong()},
    {NOTE_ITALIC, "I", "Italic", gui::Key::i, {.italic = true}},
    {NOTE_UNDERLINE, "U", "Underline", gui::Key::u, {.underline = true}},
};

// Holds one format operation at most: if two were set in a frame, the later would replace the
// earlier.
struct ToolbarClicks {
    std::optional<NoteFormatOp> op;
    bool bar = false;
    bool rename = false;
    bool remove = false;
};

// note_sel must be inside the notebook, which must not be empty. The reference is lost once a note
// is added or deleted.
Note& shown_note(App& app) {
    return app.store.notebook[app.store.note_sel];
}

// Brings the editors to the number of notes before it gives one. New ones go to the end, where
// add_note puts its note; a deletion has to erase its own editor first, or the resize would cut
// off the last one instead. Keys count up from 1 and are not used again, so a new note cannot
// inherit the scroll position or focus of a deleted one.
NoteEditor& note_editor_state(App& app, std::size_t index) {
    auto& editors = app.notebook.editors;
    const std::size_t count = app.store.notebook.size();
    if (editors.size() > count) editors.resize(count);
    while (editors.size() < count) editors.push_back({.key = ++app.notebook.editors_made});
    return editors[index];
}

gui::TextEditor& shown_editor(App& app) {
    return note_editor_state(app, app.store.note_sel).editor;
}

// The toolbar acts where the shown note's caret stands, as that note last left it.
void follow_shown_caret(App& app) {
    const gui::TextEditor& editor = shown_editor(app);
    app.notebook.cursor.note_selection = {editor.selection_start(), editor.selection_end()};
}

void select_note(App& app, std::size_t index) {
    // std::exchange gives the index from before. A click on the note already shown therefore keeps
    // the format chosen for the text typed next.
    if (std::exchange(app.store.note_sel, index) != index) {
        app.notebook.cursor.typing_style.reset();
        follow_shown_caret(app);
    }
    // Outside the condition, as add_note relies on this call to save its new note.
    save_store(app);
}

void add_note(App& app) {
    auto& notebook = app.store.notebook;
    notebook.push_back(new_note(new_note_title(notebook), ""));
    log_push(app.log, fmt::format("Note created: {}", notebook.back().title));
    select_note(app, notebook.size() - 1);
}

void ask_for_name(App& app, std::size_t index) {
    // The dialog edits a copy of the title, so Cancel has nothing to put back.
    app.notebook.note_dialog_state = RenameNote{app.store.notebook[index].title, index};
}

void confirm(App& app, Ui& /*ui*/, const RenameNote& request) {
    // The name is trimmed before it is cut to 30 characters, so leading blanks do not use up the
    // length. If nothing is left, the old title stays and the dialog closes all the same.
    const std::string_view name = first_chars(trim(request.name), LONGEST_TITLE);
    if (request.index >= app.store.notebook.size() || name.empty()) return;
    std::string& title = app.store.notebook[request.index].title;
    log_push(app.log, fmt::format("Note renamed: {} -> {}", title, name));
    title = name;
}

void confirm(App& app, Ui& ui, const DeleteNote& request) {
    auto& notebook = app.store.notebook;
    // The last note cannot be deleted, since the rest of the tab needs one to show. The index is
    // tested again here because the request was made in an earlier frame.
    if (notebook.size() < 2 || request.index >= notebook.size()) return;
    log_push(app.log, fmt::format("Note deleted: {}", notebook[request.index].title));
    // The window would otherwise keep the scroll position of every note ever deleted.
    const std::uint64_t key = note_editor_state(app, request.index).key;
    // Must be the same scope that notebook_tab_ui opens round the editor, or the scroll position
    // would not be found under this id.
    ui.scope(gui::Id().with(key), [&] { ui.reset_scroll(EDITOR_SCROLL); });
    // Taken before anything is erased: the key tells whether the same note is still shown, which
    // the index cannot.
    const std::uint64_t shown = note_editor_state(app, app.store.note_sel).key;
    const auto at = static_cast<std::ptrdiff_t>(request.index);
    notebook.erase(notebook.begin() + at);
    // Erased at the same index as the note, before note_editor_state runs again and compares the
    // two sizes.
    app.notebook.editors.erase(app.notebook.editors.begin() + at);
    fix_notebook(app.store);
    // Another note may now stand at the shown place; what was chosen for the text typed next was
    // chosen for the note before.
    if (note_editor_state(app, app.store.note_sel).key != shown) {
        // With notes A, B, C and B shown at place 1, deleting A moves C to place 1. If that place
        // stays the shown one, its key differs and the typing style goes.
        app.notebook.cursor.typing_style.reset();
    }
    follow_shown_caret(app);
}

// A change of a selection's formats is a step of the note's undo, as typing is.
void format_shown_note(App& app, NoteFormatOp op) {
    Note& note = shown_note(app);
    const auto [start, end] = selection_inside(note, app.notebook.cursor.note_selection);
    // Called before and after the change, to give the formats of the selection as bytes that the
    // undo history can hold.
    const auto formats = [&] {
        return note_format_bytes(std::span(note.attrs).subspan(start, end - start));
    };
    std::string before = formats();
    if (!apply_note_format(note, app.notebook.cursor, op)) return;
    // With nothing selected both are equal, so choosing a format for the text typed next leaves no
    // undo step.
    if (std::string after = formats(); after != before) {
        shown_editor(app).record_marks(note.text, start, end, std::move(before), std::move(after));
    }
    // Saves without the wait that typing has, where the time of the last change is the current
    // frame.
    app.notes_dirty_since = LONG_AGO;
}

// Formats follow the editor's changes at the places it tells, and its history keeps them beside
// the text, so that undo brings back each text with the formats it had.
void carry_formats(App& app, gui::TextEditor& editor, std::optional<NoteCharFormat> style) {
    Note& note = shown_note(app);
    const gui::TextChange& change = editor.last_change();
    // Places and lengths count characters, as the entries of `attrs` do.
    const NoteEdit edit{change.at, change.removed, change.inserted};
    // The change brings marks when it comes from the history: the formats kept there go in as they
    // are, and no new ones are recorded.
    if (change.marks) {
        replace_note_formats(note.attrs, edit, note_formats_from_bytes(*change.marks));
    } else {
        // Typing one character over three takes three entries out of `attrs` and puts one in. The
        // three and the one are then stored with the change, the second read back from `attrs`, so
        // this call has to come first.
        const std::vector<NoteCharFormat> removed = carry_note_formats(note.attrs, edit, style);
        editor.mark_last_change(
            note_format_bytes(removed),
            note_format_bytes(std::span(note.attrs).subspan(edit.at, edit.inserted)));
    }
    // A chosen typing style serves one change; what is typed after it no longer depends on it.
    app.notebook.cursor.typing_style.reset();
}

// Goes through the editor, so that it can be undone.
void insert_note_bar(App& app, float width, float dash_width) {
    Note& note = shown_note(app);
    gui::TextEditor& editor = shown_editor(app);
    NoteSelection& selection = app.notebook.cursor.note_selection;
    const std::string bar = note_bar_text(note.text, selection.start, width, dash_width);
    // The editor is given the notebook's selection, then held to the length of the note, then told
    // to replace it: a selected text gives way to the bar.
    editor.select(selection.start, selection.end);
    editor.limit_to(note.attrs.size());
    editor.replace_selection(note.text, bar);
    // Needed here because the bar does not come through the text field, whose on_change does this
    // for typing. The default format keeps the bar from taking on the one around it.
    carry_formats(app, editor, NoteCharFormat{});
    selection = {editor.caret(), editor.caret()};
    app.notes_dirty_since = LONG_AGO;
    log_push(app.log, "Horizontal bar inserted in the notebook");
}

void note_tab_context_menu(App& app, Ui& ui, std::size_t index) {
    if (menu_entry(ui, "Rename")) ask_for_name(app, index);
    if (menu_entry(ui, "Delete", app.store.notebook.size() > 1)) {
        app.notebook.note_dialog_state = DeleteNote{index};
    }
}

void note_tab_strip(App& app, Ui& ui) {
    ui.style().button_padding = {10, 4};
    ui.style().spacing = {4, 4};
    const auto& notebook = app.store.notebook;
    for (std::size_t i = 0; i < notebook.size(); ++i) {
        const gui::Response tab =
            selectable(ui, i == app.store.note_sel, notebook[i].title, {.text = {.size = 14}});
        if (tab.clicked) select_note(app, i);
        if (tab.double_clicked) ask_for_name(app, i);
        context_menu(ui, tab, [&] { note_tab_context_menu(app, ui, i); });
    }
    // The limit on the number of notes is kept by this button alone; add_note does not test it.
    // The button comes after the loop, since adding a note may move the notebook's elements.
    if (button(ui, "+", {.enabled = notebook.size() < MAX_NOTES, .tooltip = "New note"}).clicked) {
        add_note(app);
    }
}

void note_color_list(Ui& ui, NoteCharFormat current, ToolbarClicks& clicks) {
    std::uint8_t index = 0;
    for (const auto& [name, color] : NOTE_COLORS) {
        // Halved, since colours made for a black page would not show on the light list.
        const gui::TextStyle look =
            gui::strong(gui::TEXT_SIZE, gui::rgb(color.r / 2, color.g / 2, color.b / 2));
        if (selectable(ui, index == current.color, name, {.text = look}).clicked) {
            // The row's place in the table is what the note stores, so `index` has to count in
            // step with the rows.
            clicks.op = {NoteFormatOp::SetColor, index};
        }
        ++index;
    }
}

void note_size_list(Ui& ui, NoteCharFormat current, ToolbarClicks& clicks) {
    std::uint8_t index = 0;
    for (const NoteSize& size : NOTE_SIZES) {
        if (selectable(ui, index == current.size, size.name).clicked) {
            clicks.op = {NoteFormatOp::SetSize, index};
        }
        ++index;
    }
}

ToolbarClicks notebook_toolbar(Ui& ui, NoteCharFormat current, bool can_delete) {
    ui.style().button_padding = {8, 3};
    ToolbarClicks clicks;
    for (const StyleButton& style : STYLE_BUTTONS) {
        const std::string hover = fmt::format("{} (Ctrl+{})", style.name, style.letter);
        const gui::ButtonOptions options{.text = style.look, .min_size = {26, 0}, .tooltip = hover};
        if (selectable(ui, (current.style & style.bit) != 0, style.letter, options).clicked) {
            clicks.op = {NoteFormatOp::ToggleStyle, style.bit};
        }
    }
    separator(ui);
    drop_down(ui, "note colour", color_of(current).name, LIST_WIDTH,
              [&] { note_color_list(ui, current, clicks); });
    drop_down(ui, "note size", size_of(current).name, LIST_WIDTH,
              [&] { note_size_list(ui, current, clicks); });
    if (button(ui, "Clear Formatting").clicked) clicks.op = {NoteFormatOp::ClearFormat};
    clicks.bar = button(ui, "Bar", {.tooltip = "Insert a horizontal bar at the cursor"}).clicked;
    separator(ui);
    clicks.rename =
        button(ui, "Rename Note", {.tooltip = "Or double-click the note's tab"}).clicked;
    clicks.remove = button(ui, "Delete Note", {.enabled = can_delete}).clicked;
    return clicks;
}

void act_on_toolbar(App& app, Ui& ui, const ToolbarClicks& clicks) {
    if (clicks.bar) {
        // The dash is measured in the window's own font, so that the bar can be made to fit the
        // width there is.
        const float dash = ui.window().lay_out("\u2014", {.size = DASH_SIZE}).size.x;
        insert_note_bar(app, ui.available().width(), dash);
    }
    if (clicks.rename) ask_for_name(app, app.store.note_sel);
    if (clicks.remove) app.notebook.note_dialog_state = DeleteNote{app.store.note_sel};
    if (clicks.op) format_shown_note(app, *clicks.op);
    // The click took the keyboard away from the editor; giving it back lets typing go on with the
    // new format or after the bar.
    if (clicks.op || clicks.bar) ui.window().focus().give_to(ui.id(EDITOR));
}

void take_style_keys(App& app, Ui& ui) {
    if (!ui.window().focus().is_on(ui.id(EDITOR))) return;
    for (const StyleButton& style : STYLE_BUTTONS) {
        // The key is consumed before the text field is drawn, so the field does not see it as
        // well. Without the focus test above, Ctrl+B in a dialog's field would format the note.
        if (ui.input().consume(style.key, {.ctrl = true})) {
            format_shown_note(app, {NoteFormatOp::ToggleStyle, style.bit});
        }
    }
}

void note_editor(App& app, Ui& ui) {
    Note& note = shown_note(app);
    gui::TextEditor& editor = shown_editor(app);
    NoteSelection& selection = app.notebook.cursor.note_selection;
    const bool has_bold = ui.context().fonts().has_bold();
    const gui::TextFieldOptions options{
        .width = gui::UNLIMITED,
        .rows = EDITOR_ROWS,
        .min_height = ui.available().height(),
        .framed = false,
        .text = note_text_style({}, has_bold),
        .selection = EDITOR_SELECTION,
        .always_show_selection = selection.start < selection.end,
        .sections = [&] { return note_layouter(note, has_bold); },
        .on_change =
            [&](const gui::TextChange&) {
                carry_formats(app, editor, app.notebook.cursor.typing_style);
                app.notes_dirty_since = app.frame_time;
            },
        .editor = &editor,
    };
    // The selection is followed only while the editor has the keyboard. When a toolbar button
    // takes it, the last selection stays, and that is what the button acts on.
    if (text_field(ui, EDITOR, note.text, options).focused) {
        selection = {editor.selection_start(), editor.selection_end()};
    }
}

void shown_note_ui(App& app, Ui& ui) {
    // Read before the toolbar is drawn, so a format clicked now shows on the buttons in the next
    // frame.
    const NoteCharFormat current = current_note_format(shown_note(app), app.notebook.cursor);
    ToolbarClicks clicks;
    ui.wrapping_row([&] { clicks = notebook_toolbar(ui, current, app.store.notebook.size() > 1); });
    act_on_toolbar(app, ui, clicks);
    ui.space(4);
    take_style_keys(app, ui);
    ui.frame(EDITOR_FRAME,
             [&] { ui.scroll_area(EDITOR_SCROLL, {}, [&] { note_editor(app, ui); }); });
}

gui::OkCancel note_dialog(const App& app, Ui& ui, NoteDialog& request) {
    if (auto* rename = std::get_if<RenameNote>(&request)) {
        label(ui, "Note name");
        text_field(ui, "note name", rename->name, {.width = 240});
    } else {
        const auto& notebook = app.store.notebook;
        // The title is looked up in each frame and the index tested, so a request for a note that
        // is gone shows an empty name.
        const std::size_t index = std::get<DeleteNote>(request).index;
        label(ui, fmt::format("Delete the note \"{}\" and everything in it?",
                              index < notebook.size() ? notebook[index].title : ""));
    }
    return ok_cancel_row(ui);
}

void note_dialog_window(App& app, Ui& ui) {
    std::optional<NoteDialog>& request = app.notebook.note_dialog_state;
    if (!request) return;
    gui::OkCancel answer;
    dialog(ui, "Notebook", [&] { answer = note_dialog(app, ui, *request); });
    if (answer.ok) {
        // Run with the tab's `ui`, outside both the dialog and the note's scope, as the deletion
        // builds the scroll id from there. The request is cleared only afterwards, because
        // `confirmed` refers to what is inside it.
        std::visit([&](const auto& confirmed) { confirm(app, ui, confirmed); }, *request);
        save_store(app);
    }
    if (answer.ok || answer.cancel) request.reset();
}

}  // namespace

void notebook_tab_ui(App& app, Ui& ui) {
    // Loading and every edit leave the notebook sound; only the defaults after a failed load are
    // not.
    if (app.store.notebook.empty()) fix_notebook(app.store);
    ui.painter().fill_rect(ui.visible_rect(), TAB_FILL);
    ui.wrapping_row([&] { note_tab_strip(app, ui); });
    ui.space(4);
    // Read after the tab strip, which may just have changed the shown note. The ids hang on this
    // key and not on the index, so scroll position and focus stay with a note when one before it
    // is deleted.
    const std::uint64_t key = note_editor_state(app, app.store.note_sel).key;
    ui.scope(gui::Id().with(key), [&] { shown_note_ui(app, ui); });
    // Comes last, since a confirmed deletion shifts the notes and editors that the drawing above
    // refers to.
    note_dialog_window(app, ui);
}

}  // namespace kestil
