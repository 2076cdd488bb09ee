// The notebook's model. Positions count characters, never bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// Where an edit took characters out and put others in.
struct NoteEdit {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

// Adjusts `attrs` to the edit. What is new gets `style`, or without one the format of the
// character before it. Gives the formats that the edit took out.
std::vector<NoteCharFormat> carry_note_formats(std::vector<NoteCharFormat>& attrs, NoteEdit edit,
                                               std::optional<NoteCharFormat> style);

// Puts `formats` where the edit put its characters, cut or padded with defaults to their number.
// Gives the formats that the edit took out.
std::vector<NoteCharFormat> replace_note_formats(std::vector<NoteCharFormat>& attrs, NoteEdit edit,
                                                 std::vector<NoteCharFormat> formats);

// Three bytes to a character, as the editor's history keeps them beside the text.
std::string note_format_bytes(std::span<const NoteCharFormat> formats);
std::vector<NoteCharFormat> note_formats_from_bytes(std::string_view bytes);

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

// The part of the selection that lies inside the note's text.
NoteSelection selection_inside(const Note& note, NoteSelection selection);

// True when it changed the note rather than the typing style.
bool apply_note_format(Note& note, NoteCursor& cursor, NoteFormatOp op);

// What the toolbar shows. Of a selection, only the style bits that all its characters share.
NoteCharFormat current_note_format(const Note& note, const NoteCursor& cursor);

// A line of dashes to fill `width`, with the line feeds that set it apart at character `at`.
std::string note_bar_text(std::string_view text, std::size_t at, float width, float dash_width);

}  // namespace kestil
