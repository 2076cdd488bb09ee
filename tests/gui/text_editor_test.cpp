#include "gui/text_editor.h"

#include <gtest/gtest.h>

namespace kestil::gui {
namespace {

TEST(TextEditor, KeepsItsHistoryWithinItsBytesByDroppingTheOldestSteps) {
    // Each step keeps the text it took out, the text it put in and the marks: 0.3 of the bound.
    constexpr std::size_t STEP = TextEditor::MOST_HISTORY_BYTES / 10;
    std::string text(STEP, 'a');
    std::vector<std::string> earlier;
    TextEditor editor;
    for (char letter = 'b'; letter <= 'z'; ++letter) {
        earlier.push_back(text);
        editor.select(0, text.size());
        editor.replace_selection(text, std::string(STEP, letter));
        editor.mark_last_change(std::string(STEP, 'm'), "");
    }
    std::size_t undone = 0;
    while (editor.undo(text)) EXPECT_EQ(text, earlier[earlier.size() - ++undone]);
    EXPECT_EQ(undone, 3U);

    // One step larger than the bound is still undone.
    const std::string before = text;
    editor.select(0, text.size());
    editor.replace_selection(text, std::string(2 * TextEditor::MOST_HISTORY_BYTES, 'x'));
    EXPECT_TRUE(editor.undo(text));
    EXPECT_EQ(text, before);
}

}  // namespace
}  // namespace kestil::gui
