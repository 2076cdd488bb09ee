/*
 * Runs fix_notebook once over a store whose old single note, format lists and selection are out of
 * step, and checks that they agree afterwards.
 */
#include "core/notes/notes.h"

#include <gtest/gtest.h>

namespace kestil {
namespace {

TEST(FixNotebook, MovesTheOldNoteToTheFrontAndFitsFormatsToCharacters) {
    constexpr NoteCharFormat BOLD{1, 0, 0};
    Store store;
    store.notes = "old";
    store.notebook = {{"Few", "é😀", {BOLD}}, {"Many", "x", {BOLD, BOLD}}};
    // Far beyond the last note, so it ends at 2, the last index of three.
    store.note_sel = UINT64_MAX;
    fix_notebook(store);

    const std::vector<Note> fixed = {
        {"Note 1", "old", {{}, {}, {}}}, {"Few", "é😀", {BOLD, {}}}, {"Many", "x", {BOLD}}};
    EXPECT_EQ(store.notebook, fixed);
    EXPECT_EQ(store.notebook.back().attrs.capacity(), 1U);
    EXPECT_EQ(store.notes, "");
    EXPECT_EQ(store.note_sel, 2U);
}

}  // namespace
}  // namespace kestil
