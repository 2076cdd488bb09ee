#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/notes/notes.h"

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
    FormatHistory format_history;
    std::optional<NoteDialog> note_dialog_state;
};

}  // namespace kestil
