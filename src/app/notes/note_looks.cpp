/*
 * Turns the formats stored for a note's characters into text styles and into the sections the text
 * layout takes.
 */
#include "app/notes/note_looks.h"

#include "base/text.h"
#include "core/notes/notes.h"

namespace kestil {

gui::TextStyle note_text_style(NoteCharFormat format, bool has_bold_font) {
    const bool bold = (format.style & NOTE_BOLD) != 0;
    // Without a bold font, a point more sets bold apart: 14 becomes 15.
    return {.size = size_of(format).points + (bold && !has_bold_font ? 1.F : 0.F),
            .color = color_of(format).color,
            .family = bold ? gui::Family::bold : gui::Family::bold_regular,
            .italic = (format.style & NOTE_ITALIC) != 0,
            .underline = (format.style & NOTE_UNDERLINE) != 0};
}

std::vector<gui::TextSection> note_layouter(const Note& note, bool has_bold_font) {
    std::vector<gui::TextSection> sections;
    NoteCharFormat run;
    std::size_t offset = 0;
    for (std::size_t i = 0; offset < note.text.size(); ++i) {
        const NoteCharFormat format = i < note.attrs.size() ? note.attrs[i] : NoteCharFormat{};
        // `i` counts characters and `offset` bytes. A section holds the offset where it ends: one
        // bold character of one byte, then plain ones of two bytes and one, gives ends 1 and 4.
        // The last run is closed after the loop, so an empty text still gets one section.
        if (i > 0 && format != run)
            sections.push_back({offset, note_text_style(run, has_bold_font)});
        run = format;
        next_char(note.text, offset);
    }
    sections.push_back({offset, note_text_style(run, has_bold_font)});
    return sections;
}

}  // namespace kestil
