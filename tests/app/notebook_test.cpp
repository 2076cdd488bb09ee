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
    for (const NoteCharFormat format : note.attrs) digits += std::to_string(format.style);
    return digits;
}

TEST(Notebook, FormatsSelectionsAndWhatIsTypedNextAndSavesLater) {
    AppScreen screen;
    const Note& note = screen.start(AppScreen::quiet_store()).store.notebook[0];
    screen.advance(2);
    screen.click("note editor");
    screen.type("a😀 ");
    screen.key(Key::b, CTRL);
    screen.type("b");
    screen.type("c");
    screen.key(Key::left, {.shift = true});
    screen.click("U");
    screen.click("note colour");
    screen.click("Pink");
    EXPECT_EQ(styles(note), "00015");
    EXPECT_EQ(screen.saved_store().notebook[0].attrs[4].color, 5);

    screen.key(Key::end);
    screen.type("!");
    screen.advance(1.3);
    EXPECT_EQ(screen.saved_store().notebook[0].text, "a😀 bc");
    screen.advance(0.3);
    EXPECT_EQ(screen.saved_store().notebook[0].text, "a😀 bc!");
}

TEST(Notebook, UndoBringsBackFormatsAndTakesOutABar) {
    AppScreen screen;
    Store store = AppScreen::quiet_store();
    store.notebook = {{"Mine", std::string("a\0cd", 4), {{1}, {2}, {4, 200, 200}}}};
    const Note& note = screen.start(store).store.notebook[0];
    screen.click("note editor");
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
    screen.click("+");
    EXPECT_TRUE(screen.logged("Note created: Note 4"));

    screen.double_click("Note 4");
    screen.type("  " + std::string(40, 'x'));
    screen.click("OK");
    EXPECT_EQ(screen.saved_store().notebook[2].title, std::string(30, 'x'));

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

}  // namespace
}  // namespace kestil
