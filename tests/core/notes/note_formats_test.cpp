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

TEST(CarryNoteFormats, KeepsBothEndsAndFillsWhatIsNew) {
    const struct {
        std::string_view old_text, before, new_text;
        std::optional<NoteCharFormat> style;
        std::string_view after;
    } cases[] = {
        {"abc", "123", "abXc", {}, "1223"},
        {"abc", "123", "Xbc", {}, "123"},
        {"", "", "hi", {}, "00"},
        {"ab", "12", "aXYb", NoteCharFormat{.color = 5}, "1552"},
        {"aa", "12", "aaa", {}, "122"},
        {"abb", "123", "ab", {}, "12"},
        {"abc", "1", "abcd", {}, "1000"},
        // These share their first or last byte, but are different characters.
        {"aéb", "123", "aèb", NoteCharFormat{.color = 5}, "153"},
        {"aéb", "123", "aũb", NoteCharFormat{.color = 5}, "153"},
        {"😀😁", "12", "😁", {}, "2"},
    };
    for (const auto& c : cases) {
        auto attrs = colours(c.before);
        carry_note_formats(attrs, c.old_text, c.new_text, c.style);
        EXPECT_EQ(attrs, colours(c.after)) << c.old_text << " -> " << c.new_text;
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
    EXPECT_EQ(count_chars(note_bar_text("a\nb", 2, -5, 15)), 8U + 1);
    EXPECT_EQ(count_chars(note_bar_text("", 7, 100000, 0)), 200U + 1);
}

}  // namespace
}  // namespace kestil
