/*
 * Checks how character formats follow a note's text. The tests write a format list as digits, one
 * colour for each character, so that an edit or a format change can be compared as a short string.
 * They run text edits through carry_note_formats, toggle formats on selections and at the caret,
 * and measure the bar's length.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "core/notes/notes.h"

namespace kestil {
namespace {

// One digit for each character: its colour.
std::vector<NoteCharFormat> colours(std::string_view digits) {
    std::vector<NoteCharFormat> attrs;
    for (const char digit : digits)
        attrs.push_back({.color = static_cast<std::uint8_t>(digit - '0')});
    return attrs;
}

// A new character takes the given style, or else the format before the place: "123" with one
// character put in at 2 gives "1223". At the very start a replaced character hands on its own, and
// an empty list gives plain.
TEST(CarryNoteFormats, KeepsWhatTheEditLeftAndFillsWhatIsNew) {
    const NoteCharFormat pink{.color = 5};
    const struct {
        std::string_view before;
        NoteEdit edit;
        std::optional<NoteCharFormat> style;
        std::string_view after, removed;
    } cases[] = {
        {"123", {2, 0, 1}, {}, "1223", ""},
        {"123", {0, 1, 1}, {}, "123", "1"},
        {"", {0, 0, 2}, {}, "00", ""},
        {"", {0, 0, 2}, pink, "55", ""},
        {"12", {1, 0, 2}, pink, "1552", ""},
        // Inside a run of equal characters the edit stands where it was made.
        {"12", {1, 0, 1}, {}, "112", ""},
        {"123", {1, 1, 0}, {}, "13", "2"},
        // A list that falls short of the place is not read beyond its end.
        {"1", {3, 0, 1}, {}, "11", ""},
    };
    for (const auto& c : cases) {
        auto attrs = colours(c.before);
        const auto removed = carry_note_formats(attrs, c.edit, c.style);
        EXPECT_EQ(attrs, colours(c.after)) << c.before << " at " << c.edit.at;
        EXPECT_EQ(removed, colours(c.removed)) << c.before << " at " << c.edit.at;
    }
}

TEST(ApplyNoteFormat, TogglesASelectionAsOneAndOtherwiseSetsTheTypingStyle) {
    Note note = new_note("", "abc");
    note.attrs[0] = {.style = NOTE_BOLD, .color = 2};
    const NoteFormatOp bold{NoteFormatOp::ToggleStyle, NOTE_BOLD};

    NoteCursor all{{0, 99}, {}};
    EXPECT_EQ(current_note_format(note, all), (NoteCharFormat{.color = 2}));
    EXPECT_TRUE(apply_note_format(note, all, bold));
    EXPECT_EQ(current_note_format(note, all).style, NOTE_BOLD);

    // With nothing selected the note stays as it is. The caret at 1 follows a bold character of
    // colour 2, so toggling bold leaves colour 2 alone.
    NoteCursor after_first{{1, 1}, {}};
    EXPECT_FALSE(apply_note_format(note, after_first, bold));
    EXPECT_EQ(after_first.typing_style, (NoteCharFormat{.color = 2}));
    NoteCursor at_start;
    apply_note_format(note, at_start, {NoteFormatOp::SetSize, 3});
    EXPECT_EQ(at_start.typing_style, (NoteCharFormat{.size = 3}));

    apply_note_format(note, all, bold);
    EXPECT_EQ(note.attrs, colours("200"));
}

TEST(NoteBar, StandsOnItsOwnLineWithinItsLimits) {
    EXPECT_EQ(count_chars(note_bar_text("abc", 3, 1000, 15)), 1U + 64 + 1);
    // Place 2 is already the start of a line, so no line break goes before the bar. The width is
    // held between 8 and 200.
    EXPECT_EQ(count_chars(note_bar_text("a\nb", 2, -5, 15)), 8U + 1);
    EXPECT_EQ(count_chars(note_bar_text("", 7, 100000, 0)), 200U + 1);
}

}  // namespace
}  // namespace kestil
