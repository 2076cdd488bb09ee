/*
 * Tries the file functions in a temporary folder: writing, appending and copying under a long
 * path, then calls that must fail and leave a file as it was, then moving about in an open file.
 * Failures come back as values that test false and carry an error text.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/temp_folder.h"

namespace kestil::platform {
namespace {

using Names = std::vector<std::string>;

TEST(Files, WorkOnLongPathsWithAnyLetters) {
    const TempFolder temp;
    // The two long parts alone make 300 characters, past the classic Windows limit of 260 for a
    // path, while each stays below the usual 255 for one name.
    const std::string deep = "Åsa/" + std::string(150, 'a') + "/Документы/" + std::string(150, 'b');
    const Path folder = temp / deep;
    ASSERT_TRUE(create_folders(folder));
    ASSERT_TRUE(write_file_whole(folder / "日記", "a longer text"));
    // The shorter text must replace the longer one entirely, with none of its end left over.
    ASSERT_TRUE(write_file(folder / "日記", "one\n"));
    ASSERT_TRUE(append_file(folder / "日記", "two\n"));
    ASSERT_TRUE(copy_file(folder / "日記", folder / "copy"));
    EXPECT_EQ(temp.read(deep + "/copy"), "one\ntwo\n");
    EXPECT_EQ(temp.names(deep), (Names{"copy", "日記"}));

    const auto info = file_info(folder / "copy");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 8U);
    EXPECT_LT(std::abs(info->modified_millis - unix_millis()), 60'000);

    ASSERT_TRUE(remove_file(folder / "copy"));
    EXPECT_TRUE(is_missing(folder / "copy"));
}

TEST(Files, FailWithoutHarmingWhatIsThere) {
    const TempFolder temp;
    const Path file = temp.write("file", "kept");
    EXPECT_FALSE(create_new_file(file));
    EXPECT_FALSE(create_folders(file / "below"));
    EXPECT_FALSE(copy_file(file, file));
    // The last argument is where the new text goes first. Its folder does not exist, so the write
    // must fail before it touches the file.
    EXPECT_FALSE(write_file_whole(file, "new", temp / "no folder/file.tmp"));
    // The length of 5 keeps the zero byte in the name. Cut off at that byte, the path would be
    // that of the kept file, which would then be overwritten.
    EXPECT_FALSE(write_file(Path(file.text() + std::string("\0.txt", 5)), "new"));
    EXPECT_FALSE(list_folder(file));
    EXPECT_FALSE(read_file(temp.path()));
    EXPECT_EQ(temp.read("file"), "kept");
    // 2 is the number for a missing file on both Windows and Linux.
    EXPECT_TRUE(read_file(temp / "none").error().ends_with(" (os error 2)"));
}

TEST(Files, StreamSeekAndTruncate) {
    const TempFolder temp;
    auto file = create_new_file(temp / "file");
    ASSERT_TRUE(file);
    const std::string body(100'000, 'x');
    ASSERT_TRUE(file->write("...." + body + "tail"));
    // 4 + 100000 + 4 bytes were written, so four before the end is 100004, and truncating there
    // removes "tail".
    ASSERT_EQ(*file->seek(-4, SeekFrom::End), 100'004U);
    ASSERT_TRUE(file->truncate());
    ASSERT_TRUE(file->seek(0));
    // Replaces the four dots in place, so the size does not change.
    ASSERT_TRUE(file->write("head"));
    EXPECT_EQ(file->info()->size, 100'004U);
    EXPECT_EQ(temp.read("file"), "head" + body);
}

}  // namespace
}  // namespace kestil::platform
