/*
 * Lays out short texts and reads the rows back, then checks which face each family draws with. The
 * layout tests share a fixture that turns a width in letters into the width the layout takes, so
 * most expected rows can be checked by counting letters. The font tests tell faces apart by the
 * advance of a single letter.
 */
#include "gui/text_layout.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "gui/font_assets.h"
#include "gui/fonts.h"

namespace kestil::gui {
namespace {

// Monospace at size 10, so that a width is a number of letters.
class TextLayoutTest : public testing::Test {
protected:
    TextLayout lay_out(std::string_view text, float letters, std::size_t max_rows = 0) {
        const TextSection whole{text.size(), {.size = 10, .family = Family::monospace}};
        return lay_out_text(fonts, text, {&whole, 1}, {letters * letter, max_rows}, 1);
    }

    // Ends each row with a bar, so that blanks and line breaks kept at the end of a row can be
    // seen.
    static std::string rows_of(const TextLayout& layout) {
        std::string text;
        for (const auto& row : layout.rows) {
            for (std::size_t i = row.begin; i < row.end; ++i)
                append_char(text, layout.chars[i].code);
            text += '|';
        }
        return text;
    }

    Fonts fonts;
    // Computed from the fonts, which must therefore be declared first, as members are initialised
    // in the order of their declaration.
    float letter = fonts.glyph(Family::monospace, 'a').advance * 10;
};

TEST_F(TextLayoutTest, WrapsAtBlanksThenAnywhereAndCutsOffWithAnEllipsis) {
    // In width 7, "one two " keeps its eighth character, since a blank may hang over the edge.
    // Even width 0 puts one letter in each row, and a line break at the end opens an empty row.
    // With two rows allowed, "three four" is too long for the second and is cut to "three…", while
    // a text that just fits its two rows gets no ellipsis.
    const struct {
        std::string_view text;
        float letters;
        std::size_t max_rows;
        std::string_view rows;
    } cases[] = {
        {"", 5, 0, "|"},
        {"one two three", 7, 0, "one two |three|"},
        {"abcdefgh", 3, 0, "abc|def|gh|"},
        {"a\n\nb\n", 5, 0, "a\n|\n|b\n||"},
        {"ab", 0, 0, "a|b|"},
        {"äöü ßé", 4, 0, "äöü |ßé|"},
        {"one two three four", 7, 2, "one two |three…|"},
        {"one two", 3, 2, "one |two|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows_of(lay_out(c.text, c.letters, c.max_rows)), c.rows) << c.text;
    }
}

TEST_F(TextLayoutTest, EveryCaretIsFoundAgainByItsPosition) {
    const TextLayout layout = lay_out("one two\n\nthree four", 6);
    // The end is included, since a text of n characters has n + 1 carets.
    for (std::size_t i = 0; i <= layout.chars.size(); ++i) {
        EXPECT_EQ(layout.caret_nearest(layout.caret(i).center()), i);
    }
    // The first row is "one ", and its last caret is 3, before the blank, because 4 already begins
    // the next row.
    EXPECT_EQ(layout.caret_nearest({1000, -50}), 3U);
    EXPECT_EQ(layout.caret_nearest({1000, 1000}), layout.chars.size());
}

TEST_F(TextLayoutTest, ARowIsAsHighAsItsLargestText) {
    RichText text;
    text.append("small ", {.size = 12});
    text.append("huge", {.size = 28});
    text.append("\nsmall", {.size = 12});
    const TextLayout layout = lay_out_text(fonts, text.text, text.sections, {}, 1);
    EXPECT_EQ(layout.rows[0].height, line_height(28, 1));
    EXPECT_EQ(layout.rows[1].height, line_height(12, 1));
    // "small " takes characters 0 to 5, so caret 7 stands behind the h of "huge", in the second
    // section.
    EXPECT_EQ(layout.section_at(layout.caret(7).center()), 1U);
}

// Bold words are set in the bold face of the text around them; the system's own face can also be
// that of all text.
TEST(Fonts, ABoldFacesOwnRegularFaceSetsTheTextAroundIt) {
    const auto advance = [](Fonts& fonts, Family family) {
        return fonts.glyph(family, 'W').advance;
    };
    const auto bytes = [](std::string_view font) { return std::string(font); };
    Fonts fonts;
    const float built_in = advance(fonts, Family::proportional);
    const float other = advance(fonts, Family::monospace);
    // With equal advances the comparisons below could not tell one face from the other.
    ASSERT_NE(built_in, other);

    Fonts pair;
    ASSERT_TRUE(pair.register_bold(bytes(assets::font_medium()), bytes(assets::font_monospace())));
    // The second font serves only as the regular face beside the bold one; proportional text keeps
    // the built-in face.
    EXPECT_EQ(advance(pair, Family::bold_regular), other);
    EXPECT_EQ(advance(pair, Family::proportional), built_in);
    EXPECT_EQ(advance(pair, Family::bold), advance(fonts, Family::strong));

    // With true as the last argument, the regular face also takes over proportional text.
    Fonts system;
    ASSERT_TRUE(
        system.register_bold(bytes(assets::font_medium()), bytes(assets::font_monospace()), true));
    EXPECT_EQ(advance(system, Family::proportional), other);

    // Without a regular face of its own, the bold one is paired with the built-in face.
    Fonts alone;
    ASSERT_TRUE(alone.register_bold(bytes(assets::font_monospace())));
    EXPECT_EQ(advance(alone, Family::bold_regular), built_in);
}

}  // namespace
}  // namespace kestil::gui
