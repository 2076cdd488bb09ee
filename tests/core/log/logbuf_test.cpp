/*
 * Checks a log that lives twice, as lines in memory and as a file, by driving load_log, log_push
 * and clear_log on a temporary folder and comparing the two copies. Both are bounded, so the tests
 * push past the bounds and look at which lines remain. Expected texts come from small helpers that
 * number lines and split or join them. The last test cuts a line into plain pieces and links and
 * touches no file.
 */
#include "core/log/logbuf.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

using Lines = std::vector<std::string>;

// The time stamp varies from run to run, so tests skip this many characters and compare what
// follows.
constexpr std::size_t STAMP_SIZE = std::string_view("2025-03-07 09:05:02PM").size();

std::string numbered_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += std::to_string(i) + "\n";
    return text;
}

std::string file_text(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Text after the last line feed is left out, so a caller sees complete lines alone.
Lines file_lines(std::string_view text) {
    Lines lines;
    for (std::size_t end = 0; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
        lines.emplace_back(text.substr(0, end));
    }
    return lines;
}

TEST(Log, StampsAMessagesFirstLineAndIndentsTheRest) {
    const TempFolder temp;
    LogBuffer log = load_log(temp / "new/log");
    log_push(log, "one\r\n\nthree\n");
    // An empty message still makes a line of its own, holding the stamp and two spaces.
    log_push(log, "");

    ASSERT_EQ(log.lines.size(), 4U);
    EXPECT_EQ(log.lines[0].substr(STAMP_SIZE), "  one");
    EXPECT_EQ(log.lines[3].substr(STAMP_SIZE), "  ");
    EXPECT_EQ(temp.read("new/log"), log.lines[0] + "\n    \n    three\n" + log.lines[3] + "\n");
}

// The file, cut back at the same push, keeps every line that is still shown.
TEST(Log, DropsOldLinesFromMemoryAndCountsThem) {
    const TempFolder temp;
    LogBuffer log = load_log(temp / "log");
    log_push(log, numbered_lines(1, 6000));
    EXPECT_EQ(log.lines.size(), 6000U);
    log_push(log, "one more");
    EXPECT_EQ(log.lines.front(), "    3001");
    EXPECT_EQ(log.dropped, 3000U);
    EXPECT_EQ(file_lines(temp.read("log")), log.lines);

    clear_log(log);
    // Clearing counts the 3001 lines it removes on top of the 3000 dropped before.
    EXPECT_EQ(log.dropped, 6001U);
    EXPECT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(temp.read("log").substr(STAMP_SIZE), "  Log has been cleared.\n");
}

TEST(Log, RewritesTheFileAtStartOnlyWhenItIsTooLong) {
    const TempFolder temp;
    const std::string untidy = " a \r\n\n \t\nb\xFF";
    EXPECT_EQ(load_log(temp.write("short", untidy)).lines, (Lines{" a ", "b�"}));
    EXPECT_EQ(temp.read("short"), untidy);

    // The 5000 numbers and the two lines that are not blank make 5002, so the newest 3000 are the
    // 2998 from 2003 to 5000 and those two.
    EXPECT_EQ(load_log(temp.write("long", numbered_lines(1, 5000) + untidy)).lines.size(), 3000U);
    EXPECT_EQ(temp.read("long"), numbered_lines(2003, 5000) + " a \nb�\n");
}

TEST(Log, StartReadsOnlyTheEndOfALongFile) {
    const TempFolder temp;
    // Lines that cross the pieces in which the file is read, with blank ones among them.
    std::string many;
    Lines newest;
    for (int i = 1; i <= 9000; ++i) {
        const std::string line =
            std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), '.');
        many += line + (i % 7 == 0 ? "\n \n" : "\n");
        if (i > 6000) newest.push_back(line);
    }
    EXPECT_EQ(load_log(temp.write("many", many)).lines, newest);
    EXPECT_EQ(temp.read("many"), file_text(newest));

    // Only so much of the file is read: a line that does not fit is left out.
    const std::string huge = std::string(9 << 20, 'x') + "\nlast\n";
    EXPECT_EQ(load_log(temp.write("huge", huge)).lines, (Lines{"last"}));
    EXPECT_EQ(temp.read("huge"), "last\n");
}

TEST(Log, FileStaysBoundedWhileRunning) {
    const TempFolder temp;
    LogBuffer log = load_log(temp.write("log", numbered_lines(1, 2000)));
    for (int i = 1; i <= 100'000; i += 10) {
        log_push(log, numbered_lines(i, i + 9));
    }
    const Lines lines = file_lines(temp.read("log"));
    EXPECT_LE(lines.size(), LOG_FILE_MOST_LINES);
    EXPECT_GE(lines.size(), 3000U);
    // Each push stamps its first line, and 100000 is the last of ten, hence the four spaces.
    EXPECT_EQ(lines.back(), "    100000");
    EXPECT_EQ(log.lines.back(), lines.back());
}

// A plugin's lines may be a megabyte each, so a file bounded by lines alone grew to gigabytes.
TEST(Log, FileStaysBoundedInBytesWithLongLines) {
    const TempFolder temp;
    const std::string line(1 << 20, 'x');
    // What an earlier run left counts from the start.
    LogBuffer log = load_log(temp.write("log", file_text(Lines(6, line))));
    std::uint64_t largest = 0;
    for (int i = 0; i < 40; ++i) {
        log_push(log, line + std::to_string(i));
        // Measured after each push, because a size read at the end would miss a peak before a cut.
        largest = std::max(largest, platform::file_info(temp / "log")->size);
    }
    EXPECT_LE(largest, LOG_FILE_MOST_BYTES);
    const std::string text = temp.read("log");
    EXPECT_TRUE(text.ends_with("x39\n"));
    // Those kept in memory, which are as many as fit in its own bound, are the file's newest.
    EXPECT_TRUE(text.ends_with(file_text(log.lines)));
    EXPECT_GE(log.lines.size(), 7U);
}

TEST(Log, ACutThatCannotBeWrittenLeavesTheFileWhole) {
    const TempFolder temp;
    // This makes log.tmp a folder that is not empty, so the shortened copy cannot be written under
    // that name.
    temp.write("log.tmp/in the way", "");
    const std::string text = numbered_lines(1, 5000);
    LogBuffer log = load_log(temp.write("log", text));
    EXPECT_EQ(log.lines.size(), 3000U);
    EXPECT_EQ(temp.read("log"), text);

    log_push(log, "appended");
    EXPECT_EQ(temp.read("log"), text + log.lines.back() + "\n");
}

TEST(Log, KeepsLinesThatTheFileCannotTakeAndSaysWhenItCannotBeCleared) {
    const TempFolder temp;
    // The log's path is a folder here, so neither reading nor appending can work.
    LogBuffer log = load_log(temp.path());
    log_push(log, "still shown");
    EXPECT_EQ(log.lines.size(), 1U);

    clear_log(log);
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_TRUE(
        log.lines[0].substr(STAMP_SIZE).starts_with("  Could not clear " + temp.path().text()))
        << log.lines[0];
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
