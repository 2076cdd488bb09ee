#include "core/log/logbuf.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace kestil {
namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t STAMP_SIZE = std::string_view("2025-03-07 09:05:02PM").size();

std::string numbered_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += std::to_string(i) + "\n";
    return text;
}

TEST(Log, StampsAMessagesFirstLineAndIndentsTheRest) {
    const TempFolder temp;
    LogBuffer log = load_log(temp / "new/log");
    log_push(log, "one\r\n\nthree\n");
    log_push(log, "");

    ASSERT_EQ(log.lines.size(), 4U);
    EXPECT_EQ(log.lines[0].substr(STAMP_SIZE), "  one");
    EXPECT_EQ(log.lines[3].substr(STAMP_SIZE), "  ");
    EXPECT_EQ(temp.read("new/log"), log.lines[0] + "\n    \n    three\n" + log.lines[3] + "\n");
}

TEST(Log, DropsOldLinesFromMemoryAndCountsThem) {
    const TempFolder temp;
    LogBuffer log = load_log(temp / "log");
    log_push(log, numbered_lines(1, 6000));
    EXPECT_EQ(log.lines.size(), 6000U);
    log_push(log, "one more");
    EXPECT_EQ(log.lines.front(), "    3001");
    EXPECT_EQ(log.dropped, 3000U);
    EXPECT_EQ(temp.read("log").substr(STAMP_SIZE, 4), "  1\n");

    clear_log(log);
    EXPECT_EQ(log.dropped, 6001U);
    EXPECT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(temp.read("log").substr(STAMP_SIZE), "  Log has been cleared.\n");
}

TEST(Log, RewritesTheFileAtStartOnlyWhenItIsTooLong) {
    const TempFolder temp;
    const std::string untidy = " a \r\n\n \t\nb\xFF";
    EXPECT_EQ(load_log(temp.write("short", untidy)).lines, (Lines{" a ", "b�"}));
    EXPECT_EQ(temp.read("short"), untidy);

    EXPECT_EQ(load_log(temp.write("long", numbered_lines(1, 5000) + untidy)).lines.size(), 3000U);
    EXPECT_EQ(temp.read("long"), numbered_lines(2003, 5000) + " a \nb�\n");
}

TEST(Log, KeepsLinesThatTheFileCannotTake) {
    const TempFolder temp;
    LogBuffer log = load_log(temp.path());
    log_push(log, "still shown");
    EXPECT_EQ(log.lines.size(), 1U);
}

TEST(Log, CutsALineIntoTextAndLinks) {
    const struct {
        std::string_view line;
        std::vector<LogPiece> pieces;
    } cases[] = {
        {"", {}},
        {"http:/ is none", {{"http:/ is none"}}},
        {"see https://a.test/x now", {{"see "}, {"https://a.test/x", true}, {" now"}}},
        {"https://a?u=http://b\u00A0http://c",
         {{"https://a?u=http://b", true}, {"\u00A0"}, {"http://c", true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(log_line_pieces(c.line), c.pieces) << c.line;
}

}  // namespace
}  // namespace kestil
