/*
 * Checks the JSON reader along its two paths, one that builds a value and one that only skips over
 * it, and then the writing of numbers and strings. Most texts go through both paths, which must
 * agree on whether a text is well formed and on the fault they report.
 */
#include "base/json.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kestil {
namespace {

std::string parse_fault(std::string_view text) {
    const auto value = parse_json(text);
    return value ? "none" : value.error();
}

// No value is built here. A fault met while skipping comes out of finish(), which also refuses
// anything left after the value.
std::string skip_fault(std::string_view text) {
    JsonReader in(text);
    in.skip();
    const auto finished = in.finish();
    return finished ? "none" : finished.error();
}

TEST(Json, ReadsValuesAndKeepsIntegersApartFromFloats) {
    const struct {
        std::string_view text, compact;
    } cases[] = {
        {R"( {"b": [true, null, {}, []], "a": 1, "a": false} )",
         R"({"a":false,"b":[true,null,{},[]]})"},
        {"[1, 1.0, 1e2, -0, -5, 1e-999]", "[1,1.0,100.0,-0.0,-5,0.0]"},
        {"[18446744073709551615, 18446744073709551616]",
         "[18446744073709551615,1.8446744073709552e+19]"},
        {R"("\/\\\n\u00e9\uD83D\ude00\u0000")", R"("/\\\né😀\u0000")"},
    };
    // The last of two equal keys wins. -0 turns into a float because no integer holds a negative
    // zero, and so does 18446744073709551616, one more than 64 bits can hold. 1e-999 underflows to
    // zero without a fault.
    for (const auto& c : cases) {
        ASSERT_EQ(parse_fault(c.text), "none");
        EXPECT_EQ(parse_json(c.text)->dump(), c.compact);
        EXPECT_EQ(skip_fault(c.text), "none");
    }
}

TEST(Json, NamesTheFirstFaultWhetherReadingOrSkipping) {
    const struct {
        std::string_view text, fault;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1,\n 2,\n  x]", "expected value at line 3 column 3"},
        {"\uFEFF{}", "expected value at line 1 column 1"},
        {"[1", "EOF while parsing a list"},
        {"[1,", "EOF while parsing a value"},
        {R"({"a")", "EOF while parsing an object"},
        {R"("a\u12)", "EOF while parsing a string"},
        {R"({"a" 1})", "expected `:`"},
        {"[1}", "expected `,` or `]`"},
        {R"({"a":1 "b":2})", "expected `,` or `}`"},
        {"nule", "expected ident"},
        {R"("\x")", "invalid escape"},
        {R"("\u12g4")", "invalid escape"},
        {"01", "invalid number"},
        {"[1.]", "invalid number"},
        {"[-]", "invalid number"},
        {"\"\xFF\"", "invalid unicode code point"},
        {"\"\t\"", R"(control character (\u0000-\u001F) found while parsing a string)"},
        {"{1:2}", "key must be a string"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape"},
        {R"("\udc00")", "lone leading surrogate in hex escape"},
        {R"("\ud800x")", "unexpected end of hex escape"},
        {"[1,]", "trailing comma"},
        {R"({"a":1,})", "trailing comma"},
        {"{} // note", "trailing characters"},
    };
    for (const auto& c : cases) {
        // Most cases give only the start of the message, so the parsed fault is cut to that
        // length. The skipped one is compared whole, position included.
        EXPECT_EQ(parse_fault(c.text).substr(0, c.fault.size()), c.fault) << c.text;
        EXPECT_EQ(skip_fault(c.text), parse_fault(c.text));
    }
    // This stands apart from the table because only parsing is held to it; the table would also
    // demand the same fault from skipping.
    EXPECT_TRUE(parse_fault("1e999").starts_with("number out of range"));
}

TEST(Json, LimitsNestingOnlyOfWhatItKeeps) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_EQ(parse_fault(nested(127)), "none");
    EXPECT_TRUE(parse_fault(nested(128)).starts_with("recursion limit exceeded"));
    EXPECT_EQ(skip_fault(nested(1000)), "none");
    // A million open brackets must end in a plain fault, which recursion once per bracket could
    // hardly reach without exhausting the stack.
    EXPECT_TRUE(skip_fault(std::string(1'000'000, '[')).starts_with("EOF while parsing a list"));
}

TEST(Json, WritesFloatsWithTheFewestDigits) {
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {520, "520.0"},          {-0.0F, "-0.0"},
        {0.1F, "0.1"},           {-12.25F, "-12.25"},
        {0.000015F, "0.000015"}, {1e-6F, "0.000001"},
        {1.5e-7F, "1.5e-7"},     {9e12F, "9000000000000.0"},
        {1e13F, "1e+13"},        {std::numeric_limits<float>::max(), "3.4028235e+38"},
    };
    // Working on a float matters: 0.1F widened to double would need the digits
    // 0.10000000149011612. Exponents begin below 0.000001 and at 1e13, and a whole number keeps
    // its .0 so that it reads back as a float.
    for (const auto& c : cases) EXPECT_EQ(json_number_text(c.value), c.text);
}

// The slash, the DEL character and é pass through unchanged, while the stray byte 0xFF becomes
// U+FFFD.
TEST(Json, EscapesOnlyWhatItMust) {
    EXPECT_EQ(json_quoted("\"\\\b\t\n\f\r\x1B/\x7Fé\xFF"), R"("\"\\\b\t\n\f\r\u001b/)"
                                                           "\x7Fé�\"");
}

}  // namespace
}  // namespace kestil
