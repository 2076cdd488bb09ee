/*
 * Checks the UTF-8 helpers on character boundaries, ill-formed bytes, white space, letter case and
 * line ends.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace kestil {
namespace {

TEST(Text, CountsAndIndexesCharactersOfEveryLength) {
    // These sit at the edges of the UTF-8 lengths of one to four bytes. One round of seven takes
    // 19 bytes, so character 7 starts at offset 19.
    const char32_t samples[] = {U'a', 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    std::string text;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < 50; ++i) {
        offsets.push_back(text.size());
        append_char(text, samples[i % 7]);
        EXPECT_EQ(count_chars(text), i + 1);
    }
    EXPECT_TRUE(is_utf8(text));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_EQ(char_offset(text, i), offsets[i]);
        EXPECT_EQ(next_char(text, offsets[i]), samples[i % 7]);
    }
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(first_chars(text, 1000), text);
}

TEST(Text, ReplacesEachIllFormedSequence) {
    const struct {
        std::string_view bytes, lossy;
    } cases[] = {
        {"long enough \xFF", "long enough �"},
        {"\xE2\x82!", "�!"},           // Cut short
        {"\xC0\xAF", "��"},            // Overlong
        {"\xED\xA0\x80", "���"},       // A surrogate
        {"\xF4\x90\x80\x80", "����"},  // Beyond U+10FFFF
    };
    // A sequence cut short gives one mark for its valid start, while bytes that could never begin
    // a valid character give one mark each.
    for (const auto& c : cases) {
        EXPECT_FALSE(is_utf8(c.bytes)) << c.lossy;
        EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
    }
    EXPECT_EQ(utf8_or_latin1("caf\xE9"), "café");
    EXPECT_EQ(utf8_or_latin1("café"), "café");
    // One Latin-1 line must not cause the UTF-8 lines around it to be read as Latin-1.
    EXPECT_EQ(utf8_or_latin1("plän\r\ncaf\xE9\nplän\n\xC3"), "plän\r\ncafé\nplän\nÃ") << "by lines";
}

TEST(Text, TrimsUnicodeWhiteSpaceButNotItsBytes) {
    EXPECT_EQ(trim("\u3000\t a b\u00A0\r\n"), "a b");
    EXPECT_EQ(trim(" \u2003"), "");
    EXPECT_EQ(trim("à"), "à");  // Ends in the byte of a no-break space.
    // A lone 0xA0 byte is not a no-break space in UTF-8, so it stays.
    EXPECT_EQ(trim(" \xA0"), "\xA0");
}

TEST(Text, LowerCasesAndOrdersBeyondAscii) {
    // İ grows into two code points, and a sigma takes its final form only at the end of a word,
    // not when it stands alone.
    EXPECT_EQ(to_lower("ÄЖİ ΣΟΦΟΣ Σ"), "äжi\u0307 σοφος σ");
    EXPECT_TRUE(less_ignore_case("a", "B"));
    EXPECT_TRUE(less_ignore_case("z", "Ä"));
    EXPECT_FALSE(less_ignore_case("Ä", "ä"));
    EXPECT_FALSE(equal_ignore_ascii_case("Ä", "ä"));
}

TEST(Text, SplitsLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(split_lines(""), Lines{});
    EXPECT_EQ(split_lines("a\r\n\nb\n"), (Lines{"a", "", "b"}));
    // A carriage return without a line feed does not end a line.
    EXPECT_EQ(split_lines("a\rb\r"), Lines{"a\rb\r"});
}

}  // namespace
}  // namespace kestil
