#pragma once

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

struct NotebookState {
    // Of the shown note, as last seen while the editor had the keyboard.
    NoteCursor cursor;
    // One for each note, in step with the notebook: a note's caret and undo go where it goes.
    std::vector<gui::TextEditor> editors;
    std::optional<NoteDialog> note_dialog_state;
};

}  // namespace kestil
