/*
 * Reads and writes the store as JSON text in memory. The first tests fix the written layout and
 * read a full store back from two forms, objects with named fields and arrays with fields in
 * order. The others cover what the reader fills in, skips, refuses with a message, or bends to
 * fit. Format runs, pairs of floats and the text of errors get tables or tests of their own.
 */
#include "core/store/store_json.h"

#include <limits>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using Limits = std::numeric_limits<float>;

// A text that is refused fails the test with its error, and defaults are returned so that the test
// can go on.
Store read(std::string_view text) {
    const auto store = read_store_json(text);
    EXPECT_TRUE(store) << store.error();
    return store ? *store : Store{};
}

TEST(StoreJson, WritesTheFixedLayout) {
    Store store;
    store.pads = {
        {.name = "Startup", .items = {{"Command Prompt", "cmd.exe"}}, .size = Vec2{520, 524}}};
    store.notebook = {{"Note 1", "abc", {{1, 0, 0}, {1, 0, 0}, {}}}};
    // Compared byte for byte, so a change of order or spacing breaks it as well.
    EXPECT_EQ(write_store_json(store),
              *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "kestil.json"));
}

// A new field needs a value here that differs from its default, or its loss would go unnoticed.
TEST(StoreJson, ReadsBackEveryFieldFromBothForms) {
    const Store store{
        .pads = {{"Pad",
                  {{"n", "c", "d", "a", UINT32_MAX, -5, 'K'}},
                  Vec2{0.1F, -2},
                  Vec2{3, 4},
                  true}},
        .notes = "old",
        .notebook = {{"t", "é\n", {{1, 2, 3}, {}}}},
        .note_sel = UINT64_MAX,
        .news_selected = "s",
        .news_custom = {{"feed", "url"}},
        .news_read = {"r"},
        .large_font = true,
        .small_font = 3,
        .reveal_px = 12,
        .start_hidden = true,
        .panel_floating = true,
        .panel_pos = Vec2{5, 6},
        .panel_size = Vec2{7, 8},
        .auto_close = true,
        .always_on_top = true,
        .trigger = 2,
        .auto_close_secs = 30,
        .show_log = false,
        .auto_backup = false,
        .auto_backup_keep = 5,
        .tabs_off = {"Help"},
        .plugins_enabled = {"p"},
        .show_clock = false,
        .clock_transparent = false,
        .clock_pos = Vec2{9, 10},
    };
    EXPECT_EQ(read(write_store_json(store)), store);
    // In the array form a run is its length followed by the format. The run of length 0 adds
    // nothing, and of the style 257 only the low eight bits remain, which gives 1. The letter K
    // appears as its code, 75.
    EXPECT_EQ(
        read(R"([[["Pad", [["n", "c", "d", "a", 4294967295, -5, 75]], [0.1, -2], [3, 4], true]],
        "old", [["t", "é\n", [[1, 257, 2, 3], [0, 1, 1, 1], [1, 0, 0, 0]]]], 18446744073709551615,
        "s", [["feed", "url"]], ["r"], true, 3, 12, true, true, [5, 6], [7, 8], true, true, 2, 30,
        false, false, 5, ["Help"], ["p"], false, false, [9, 10]])"),
        store);
}

TEST(StoreJson, DefaultsAbsentKeysAndSkipsUnknownOnes) {
    for (const std::string_view text :
         {"{}", "[]", R"({"Pads": [{"x": [1e999]}], "clock_pos": null})"}) {
        EXPECT_EQ(read(text), Store{}) << text;
    }
    EXPECT_EQ(read(R"({"p\u0061ds": [{}]})").pads, std::vector<Pad>(1));
}

// The second "pads" is refused by its name, before the broken value after it is reached. -0 counts
// as a floating point number, as an integer has no negative zero. The million open brackets under
// an unknown key must end in an error, not in an exhausted stack.
TEST(StoreJson, RefusesValuesThatDoNotFit) {
    const struct {
        std::string text;
        std::string_view fault;
    } cases[] = {
        {R"("x")", R"(invalid type: string "x", expected struct Store)"},
        {R"({"pads": null})", "invalid type: null, expected a sequence"},
        {R"({"pads": [true]})", "invalid type: boolean `true`, expected struct Pad"},
        {R"({"pads": [], "pads": ?})", "duplicate field `pads`"},
        {R"({"notes": []})", "invalid type: sequence, expected a string"},
        {R"({"show_log": 1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"small_font": 300})", "invalid value: integer `300`, expected u8"},
        {R"({"note_sel": -1})", "invalid value: integer `-1`, expected usize"},
        {R"({"auto_close_secs": 1.0})", "invalid type: floating point `1.0`, expected u32"},
        {R"({"trigger": -0})", "invalid type: floating point `-0.0`, expected u8"},
        {R"({"reveal_px": null})", "invalid type: null, expected f32"},
        {R"({"panel_pos": {}})", "invalid type: map, expected an array of length 2"},
        {R"({"panel_pos": [5]})", "invalid length 1, expected an array of length 2"},
        {R"({"panel_pos": [5, 6, 7]})", "trailing characters"},
        {R"({"news_custom": [{}]})", "missing field `name`"},
        {R"({"news_custom": [["a"]]})",
         "invalid length 1, expected struct FeedDef with 2 elements"},
        {R"({"notebook": [{"attrs": [[1, 2, 3]]}]})",
         "invalid length 3, expected an array of length 4"},
        {R"({"unknown": )" + std::string(1'000'000, '['), "EOF while parsing a list"},
    };
    for (const auto& c : cases) {
        const auto store = read_store_json(c.text);
        ASSERT_FALSE(store) << c.fault;
        // The column is cut off, so the table need not count characters. A message without a
        // position is compared whole.
        EXPECT_EQ(store.error().substr(0, store.error().find(" at line 1 column ")), c.fault);
    }
}

// Runs are cut to the characters the text has, and what they leave uncovered is plain. "aé😀" is
// three characters though seven bytes, so it gets B, I, I. A run claiming 4294967295 characters of
// an empty or absent text must give an empty list.
TEST(StoreJson, GivesANoteOneFormatForEachCharacterWhateverTheRunsClaim) {
    constexpr NoteCharFormat B{1, 0, 0};
    constexpr NoteCharFormat I{2, 0, 0};
    const struct {
        std::string_view note;
        std::vector<NoteCharFormat> attrs;
    } cases[] = {
        {R"({"text": "abc", "attrs": [[4294967295, 1, 0, 0], [5, 2, 0, 0]]})", {B, B, B}},
        {R"({"attrs": [[1, 1, 0, 0], [4294967295, 2, 0, 0]], "text": "aé😀"})", {B, I, I}},
        {R"({"text": "abc", "attrs": [[1, 2, 0, 0]]})", {I, {}, {}}},
        {R"({"text": "", "attrs": [[4294967295, 1, 0, 0]]})", {}},
        {R"({"attrs": [[4294967295, 1, 0, 0]]})", {}},
    };
    for (const auto& c : cases) {
        const Store store = read(fmt::format(R"({{"notebook": [{}]}})", c.note));
        EXPECT_EQ(store.notebook.at(0).attrs, c.attrs) << c.note;
    }
}

TEST(StoreJson, WhateverIsSavedLoadsAgain) {
    Store store =
        read(R"({"panel_pos": [1e39, -1e999], "panel_size": [1e-60, 0.01e99999999999999999999]})");
    // 1e39 is beyond the largest float, about 3.4e38, and is held there instead of becoming
    // infinite; 1e-60 is too small and becomes 0.
    EXPECT_EQ(store.panel_pos, (Vec2{Limits::max(), -Limits::max()}));
    EXPECT_EQ(store.panel_size, (Vec2{0, Limits::max()}));

    // JSON has no way to write infinity or NaN. Infinity is saved as the largest float, while a
    // NaN costs the clock its position and gives reveal_px its default. The stray byte in the
    // notes comes back as U+FFFD.
    store.panel_pos = Vec2{Limits::infinity(), 1};
    store.clock_pos = Vec2{1, Limits::quiet_NaN()};
    store.reveal_px = Limits::quiet_NaN();
    store.notes = "a\xFF";
    const Store again = read(write_store_json(store));
    EXPECT_EQ(again.panel_pos, (Vec2{Limits::max(), 1}));
    EXPECT_EQ(again.clock_pos, std::nullopt);
    EXPECT_EQ(again.reveal_px, Store{}.reveal_px);
    EXPECT_EQ(again.notes, "a�");
}

}  // namespace
}  // namespace kestil
