#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/notes/notes.h"
#include "gui/text_editor.h"

namespace kestil {

struct RenameNote {
    std::string name;
    std::size_t index;
};

struct DeleteNote {
    std::size_t index;
};

using NoteDialog = std::variant<RenameNote, DeleteNote>;

// What the editor keeps of one note: its caret and undo, and under `key` its scroll position and
// the keyboard focus, so that all of it goes where the note goes.
struct NoteEditor {
    gui::TextEditor editor;
    std::uint64_t key = 0;
};

struct NotebookState {
    // Of the shown note, as last seen while the editor had the keyboard.
    NoteCursor cursor;
    // One for each note, in step with the notebook.
    std::vector<NoteEditor> editors;
    std::uint64_t editors_made = 0;
    std::optional<NoteDialog> note_dialog_state;
};

}  // namespace kestil
