/*
 * Checks how help text is split into blocks and styled spans, and how its file is read and
 * created. parse_help_md works line by line; help_spans then handles the markers within one text.
 */
#include "core/help/help.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace kestil {
namespace {

TEST(HelpMarkup, AMarkerNeedsItsBlankAndTheStartOfTheLine) {
    using enum HelpBlockKind;
    const std::vector<HelpBlock> expected = {
        {Title, "T"}, {Section, " S"},   {SubHeading, "H"}, {Bullet, "b"},
        {Note, "n"},  {Paragraph, "#x"}, {Paragraph, "-"},  {Paragraph, " - y"},
    };
    // Just one blank after a marker is dropped, hence " S". Trailing blanks go first, so "- " has
    // lost the blank its marker needs.
    EXPECT_EQ(parse_help_md("\uFEFF# T \r\n##  S\n\n\u00A0\n### H\n- b\n> n\n#x\n- \n - y"),
              expected);
}

TEST(HelpMarkup, SwitchesLastToTheEndOfTheBlock) {
    using Spans = std::vector<HelpSpan>;
    EXPECT_EQ(help_spans("a**b**c"), (Spans{{"a"}, {"b", true}, {"c"}}));
    // The first two stars switch bold on; the third is text.
    EXPECT_EQ(help_spans("***"), (Spans{{"*", true}}));
    EXPECT_EQ(help_spans("**`x`**`y"), (Spans{{"x", true, true}, {"y", false, true}}));
}

TEST(HelpFile, IsUsedOnlyWhenItHasTextAndIsNeverOverwritten) {
    const TempFolder folder;
    EXPECT_FALSE(read_help_file(folder.write("blank.md", " \n\t\n")));
    EXPECT_FALSE(read_help_file(folder.write("latin1.md", "caf\xE9")));

    EXPECT_TRUE(*create_help_file(folder / "new/help.md", "first"));
    EXPECT_FALSE(*create_help_file(folder / "new/help.md", "second"));
    EXPECT_EQ(folder.read("new/help.md"), "first");
    // Here the parent is a file, so creating fails with an error.
    EXPECT_FALSE(create_help_file(folder / "blank.md/help.md", "text"));
}

}  // namespace
}  // namespace kestil
