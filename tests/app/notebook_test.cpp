/*
 * Types, clicks and presses keys in the Notebook and compares the text of the notes and the style
 * of each character with what is expected. A note holds one format per character, and the tests
 * check that formats, undo history, caret and scroll follow the right character and the right note
 * through edits, switches and deletions. The app's own store shows a change at once, while
 * saved_store shows what has been written, which lags behind typing.
 */
#include <gtest/gtest.h>

#include "core/notes/notes.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

using gui::Key;
constexpr gui::Modifiers CTRL{.ctrl = true};

// One digit for each character: its style bits.
std::string styles(const Note& note) {
    std::string digits;
    // The bits are 1 for bold, 2 for italic and 4 for underline, so a bold, underlined character
    // reads as 5.
    for (const NoteCharFormat format : note.attrs) digits += std::to_string(format.style);
    return digits;
}

TEST(Notebook, FormatsSelectionsAndWhatIsTypedNextAndSavesLater) {
    AppScreen screen;
    const Note& note = screen.start(AppScreen::quiet_store()).store.notebook[0];
    screen.advance(2);
    screen.click("note editor");
    screen.type("a😀 ");
    // With nothing selected, the shortcut sets the style of what is typed next, so "b" comes out
    // bold and "c" after it as well.
    screen.key(Key::b, CTRL);
    screen.type("b");
    screen.type("c");
    screen.key(Key::left, {.shift = true});
    screen.click("U");
    screen.click("note colour");
    screen.click("Pink");
    // Five digits for a, the emoji, the space, b and c: the emoji takes four bytes but one format.
    EXPECT_EQ(styles(note), "00015");
    EXPECT_EQ(screen.saved_store().notebook[0].attrs[4].color, 5);

    screen.key(Key::end);
    screen.type("!");
    // Typing is written after a pause: 1.3 seconds after the key the file still has the old text,
    // and 0.3 seconds later the new one.
    screen.advance(1.3);
    EXPECT_EQ(screen.saved_store().notebook[0].text, "a😀 bc");
    screen.advance(0.3);
    EXPECT_EQ(screen.saved_store().notebook[0].text, "a😀 bc!");
}

TEST(Notebook, UndoBringsBackFormatsAndTakesOutABar) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    // The explicit length keeps the NUL inside the text. Three formats for four characters leave
    // the last one plain, hence the final 0 in "1240".
    store.notebook = {{"Mine", std::string("a\0cd", 4), {{1}, {2}, {4, 200, 200}}}};
    const Note& note = screen.start(store).store.notebook[0];
    screen.click("note editor");
    // With everything selected the bar replaces the whole note, so one undo has to restore both
    // the text and its formats.
    screen.key(Key::a, CTRL);
    screen.click("Bar");
    EXPECT_TRUE(note.text.starts_with("——") && note.text.ends_with("—\n"));
    EXPECT_TRUE(screen.logged("Horizontal bar inserted in the notebook"));
    screen.key(Key::z, CTRL);
    EXPECT_EQ(note.text, store.notebook[0].text);
    EXPECT_EQ(styles(note), "1240");
}

TEST(Notebook, NotesAreAddedRenamedAndDeletedAndKeepTheirOwnCursor) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {new_note("First", "ab"), new_note("Note 3", "")};
    App& app = screen.start(store);
    screen.click("note editor");
    screen.key(Key::left);
    // Two notes would make the next one "Note 3", but that name is taken, so it becomes "Note 4".
    screen.click("+");
    EXPECT_TRUE(screen.logged("Note created: Note 4"));

    screen.double_click("Note 4");
    // The spaces are trimmed and the 40 letters cut to 30.
    screen.type("  " + std::string(40, 'x'));
    screen.click("OK");
    EXPECT_EQ(screen.saved_store().notebook[2].title, std::string(30, 'x'));

    // The caret was left between a and b before the other notes were visited, so the dash must
    // land there.
    screen.click("First");
    screen.click("Clear Formatting");
    screen.type("-");
    EXPECT_EQ(app.store.notebook[0].text, "a-b");

    screen.right_click("Note 3");
    screen.click("Delete");
    screen.click("Cancel");
    for (int i = 0; i < 2; ++i) {
        screen.click("Delete Note");
        screen.click("OK");
    }
    screen.click("Delete Note");
    EXPECT_FALSE(screen.shows("OK")) << "the last note stays";
    EXPECT_TRUE(screen.logged("Note deleted: First") && screen.logged("Note deleted: Note 3"));
    EXPECT_EQ(screen.saved_store().notebook.size(), 1U);
}

// One test of each: the old shared history reached the note that took a deleted one's place.
TEST(Notebook, UndoStaysWithItsNoteThroughDeletingAndAdding) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {new_note("Gone", ""), new_note("Stays", ""), new_note("Last", "")};
    App& app = screen.start(store);
    // Leaves the note empty with the text still in its history, so a history that reaches the
    // wrong note shows as text coming back.
    const auto type_and_wipe = [&](std::string_view text) {
        screen.click("note editor");
        screen.type(text);
        screen.key(Key::a, CTRL);
        screen.key(Key::del);
    };
    type_and_wipe("secret");
    screen.click("Delete Note");
    screen.click("OK");
    screen.click("note editor");
    screen.key(Key::z, CTRL);
    EXPECT_EQ(app.store.notebook[0].text, "") << "the deleted note's undo reached its neighbour";

    screen.click("Last");
    type_and_wipe("hidden");
    screen.click("Delete Note");
    screen.click("OK");
    screen.click("+");
    screen.click("note editor");
    screen.key(Key::z, CTRL);
    EXPECT_EQ(app.store.notebook[1].text, "") << "a new note took the deleted one's undo";

    // Two living notes must not share a history either: undo has nothing to take back in Note 2,
    // and in Stays it takes out "mine".
    screen.click("Stays");
    screen.click("note editor");
    screen.type("mine");
    screen.click("Note 2");
    screen.click("note editor");
    screen.key(Key::z, CTRL);
    screen.click("Stays");
    screen.click("note editor");
    screen.key(Key::z, CTRL);
    EXPECT_EQ(app.store.notebook[0].text, "");
    EXPECT_EQ(app.store.notebook[1].text, "");
}

TEST(Notebook, AStyleChosenForTheNextTextStaysWithItsNoteThroughADeletion) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {new_note("One", ""), new_note("Two", ""), new_note("Three", ""),
                      new_note("Four", "")};
    const App& app = screen.start(store);
    // Picks a style with nothing selected, deletes the given note and types x, whose digit shows
    // whether the choice lasted.
    const auto style_then_delete = [&](Key style, std::string_view note) {
        screen.click("note editor");
        screen.key(style, CTRL);
        screen.right_click(note);
        screen.click("Delete");
        screen.click("OK");
        screen.click("note editor");
        screen.type("x");
    };
    screen.click("Two");
    style_then_delete(Key::b, "Four");
    EXPECT_EQ(styles(app.store.notebook[1]), "1") << "Two is still shown";
    // Deleting One moves Two to index 0 and leaves Three in the shown place, so x goes into Three
    // and must not get the italic chosen in Two.
    style_then_delete(Key::i, "One");
    EXPECT_EQ(styles(app.store.notebook[1]), "0") << "Three took the place of Two";
}

// The scroll shows in where a click at the top of the editor puts the caret.
TEST(Notebook, ANoteKeepsItsOwnScrollWhenAnotherIsDeleted) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    const std::string lines(300, '\n');
    store.notebook = {new_note("Long", lines), new_note("Other", lines)};
    App& app = screen.start(store);
    screen.click("note editor");
    screen.key(Key::end, CTRL);
    screen.click("Other");
    screen.right_click("Long");
    screen.click("Delete");
    screen.click("OK");
    // Every line is empty, so the click lands at the start of a line, and x is at 0 just when the
    // first line is at the top.
    screen.click_at(screen.find("note editor").min + Vec2{20, 8});
    screen.type("x");
    EXPECT_EQ(app.store.notebook[0].text.find('x'), 0U) << "it showed the deleted note's scroll";
}

TEST(Notebook, UndoAndRedoBringBackEachTextWithTheFormatsItHad) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {{"Mine", "ab", {{NOTE_BOLD}, {NOTE_BOLD}}}};
    const Note& note = screen.start(store).store.notebook[0];
    screen.click("note editor");
    screen.key(Key::end);
    // The same text twice, with other formats each time.
    screen.key(Key::i, CTRL);
    screen.type("c");
    screen.key(Key::backspace);
    // The backspace has dropped the italic choice, so the next style starts again from the bold
    // letter before the caret: 1 + 4 = 5, not 7.
    screen.key(Key::u, CTRL);
    screen.type("c");
    screen.key(Key::backspace);
    screen.key(Key::a, CTRL);
    screen.click("B");
    EXPECT_EQ(styles(note), "00");

    // Five steps back: the bold removed from all, the second c deleted, typed, the first c
    // deleted, typed. "abc" returns once as 115 and once as 113, so text alone cannot identify a
    // step.
    for (const std::string_view before : {"11", "115", "11", "113", "11"}) {
        screen.key(Key::z, CTRL);
        EXPECT_EQ(styles(note), before) << "undo";
    }
    for (const std::string_view after : {"113", "11", "115", "11", "00"}) {
        screen.key(Key::y, CTRL);
        EXPECT_EQ(styles(note), after) << "redo";
    }
}

TEST(Notebook, FormatsAndTheBarActAtTheCaretThatEachNoteKeeps) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {{"First", "abc", {{}, {}, {NOTE_ITALIC}}}, new_note("Second", "xyz")};
    App& app = screen.start(store);
    const Note& first = app.store.notebook[0];
    screen.click("note editor");
    screen.key(Key::end);
    screen.click("Second");
    screen.click("First");
    // Bold is added to the italic of the c before the caret: 2 + 1 = 3.
    screen.click("B");
    screen.type("d");
    EXPECT_EQ(first.text, "abcd");
    EXPECT_EQ(styles(first), "0023") << "the style was seeded from the start of the note";

    screen.key(Key::left);
    screen.click("Second");
    screen.click("First");
    screen.click("Bar");
    // The caret stood between c and d, in the middle of a line, so the bar gets a line break on
    // both sides.
    EXPECT_TRUE(first.text.starts_with("abc\n—")) << first.text;
    EXPECT_TRUE(first.text.ends_with("—\nd")) << first.text;
}

// In a run of equal characters the text does not tell which one was added or removed; the caret
// must. Deleting the second a of 0120 leaves 020, whereas taking the change to be at the end would
// leave 012.
TEST(Notebook, FormatsStayOnTheirCharactersInsideARunOfEqualOnes) {
    const struct {
        std::string_view text;
        std::vector<gui::Key> keys;
        std::string_view typed, after;
    } cases[] = {
        {"aaaa", {Key::right, Key::right}, "a", "01120"},
        {"aaaa", {Key::right, Key::right, Key::backspace}, "", "020"},
        {"aaaa", {Key::right, Key::del}, "", "020"},
        {"a  a", {Key::right, Key::right}, " ", "01120"},
    };
    for (const auto& c : cases) {
        AppScreen screen;
        Store store = AppScreen::quiet_store();
        store.notebook = {{"Run", std::string(c.text), {{}, {NOTE_BOLD}, {NOTE_ITALIC}, {}}}};
        const Note& note = screen.start(store).store.notebook[0];
        screen.click("note editor");
        screen.key(Key::home, CTRL);
        for (const gui::Key key : c.keys) screen.key(key);
        if (!c.typed.empty()) screen.type(c.typed);
        EXPECT_EQ(styles(note), c.after) << c.text << " typed " << c.typed;
    }
}

}  // namespace
}  // namespace kestil
