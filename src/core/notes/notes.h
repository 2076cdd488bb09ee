// The notebook's model. Positions count characters, never bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.h"

namespace kestil {

inline constexpr std::uint8_t NOTE_BOLD = 1;
inline constexpr std::uint8_t NOTE_ITALIC = 2;
inline constexpr std::uint8_t NOTE_UNDERLINE = 4;
inline constexpr std::size_t MAX_NOTES = 20;

// Every character gets the default format.
Note new_note(std::string title, std::string text);

// Restores what the editor relies on: at least one note, one format for each character, and a
// selected note that exists. The single note of an older file becomes the first.
void fix_notebook(Store& store);

// "Note 4", or the first free number after that, for a notebook of three.
std::string new_note_title(const std::vector<Note>& notebook);

// Formats that an edit took out, and where they stood.
struct RemovedFormats {
    std::size_t at = 0;
    std::vector<NoteCharFormat> formats;
};

// Adjusts `attrs` to the edit that turned one text into the other. What is new gets `style`, or
// without one the format of the character before it.
RemovedFormats carry_note_formats(std::vector<NoteCharFormat>& attrs, std::string_view old_text,
                                  std::string_view new_text, std::optional<NoteCharFormat> style);

// The editor's undo brings back text alone. This remembers the formats to go with it.
class FormatHistory {
public:
    void record(std::string_view old_text, RemovedFormats removed);
    // For a note whose text an undo or a redo has just brought back.
    void restore(Note& note) const;

private:
    struct Entry {
        std::size_t text_hash;
        RemovedFormats removed;
    };
    std::vector<Entry> entries_;
};

// It may reach past the end of the text.
struct NoteSelection {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Where formatting goes: to the selection or, at a bare cursor, to the text typed next.
struct NoteCursor {
    NoteSelection note_selection;
    std::optional<NoteCharFormat> typing_style;
};

struct NoteFormatOp {
    enum Kind : std::uint8_t { ToggleStyle, SetColor, SetSize, ClearFormat };

    Kind kind;
    std::uint8_t value = 0;  // the style bit, or the index of the colour or size
};

// True when it changed the note rather than the typing style.
bool apply_note_format(Note& note, NoteCursor& cursor, NoteFormatOp op);

// What the toolbar shows. Of a selection, only the style bits that all its characters share.
NoteCharFormat current_note_format(const Note& note, const NoteCursor& cursor);

// A line of dashes to fill `width`, with the line feeds that set it apart at character `at`.
std::string note_bar_text(std::string_view text, std::size_t at, float width, float dash_width);

}  // namespace kestil
