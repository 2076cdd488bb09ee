/*
 * Calls load_story_picture with a download that the test supplies, so each case decides what the
 * network gives, and one that fails proves that the cache answered. The helper asks for the same
 * address each time, so loads in one folder share one cached file. Purging is tested apart, with
 * times counted from the file's own.
 */
#include "core/news/picture_cache.h"

#include <thread>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

using testing::ElementsAre;

// A black picture of 24 bits a pixel.
std::string bitmap(int width, int height) {
    // The two letters and thirteen little-endian fields make the 54 byte header. 0x180001 packs
    // two 16-bit fields, 1 plane and 24 bits a pixel.
    std::string bytes = "BM";
    for (const int field : {0, 0, 54, 40, width, height, 0x180001, 0, 0, 0, 0, 0, 0}) {
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(field >> shift);
    }
    // Rows are padded to a multiple of four bytes: 10 pixels take 30 bytes, stored as 32.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    return bytes.append(row * static_cast<std::size_t>(height), '\0');
}

// The picture's size, or the error, when a download of `abc` would give `served`.
std::string load(const Path& folder, const Result<std::string>& served) {
    const auto picture =
        load_story_picture(folder, "abc", [&](std::string_view, std::size_t) { return served; });
    return picture ? fmt::format("{} x {}", picture->width, picture->height) : picture.error();
}

TEST(PictureCache, StoresWhatDecodesAndDownloadsOnlyWhatItLacks) {
    const TempFolder home;
    const Path folder = home / "cache/news";
    const std::string file = "cache/news/e71fa2190541574b.img";
    EXPECT_EQ(load(folder, Error{"offline"}), "offline");
    EXPECT_EQ(load(folder, "<html>"), "the picture's format is not known");
    // The header is enough to refuse it.
    EXPECT_EQ(load(folder, bitmap(4097, 4096).substr(0, 54)),
              "the picture is too large (4097 x 4096)");
    EXPECT_FALSE(home.has("cache"));

    // The result is scaled to fit 220 by 165, so 1000 x 500 becomes 220 x 110, while the file
    // keeps the bytes as downloaded.
    EXPECT_EQ(load(folder, bitmap(1000, 500)), "220 x 110");
    EXPECT_EQ(home.read(file), bitmap(1000, 500));
    EXPECT_EQ(load(folder, Error{"offline"}), "220 x 110");

    home.write(file, "damaged");
    EXPECT_EQ(load(folder, bitmap(10, 10)), "165 x 165");
    EXPECT_EQ(home.read(file), bitmap(10, 10));

    // A folder cannot be made beneath a file, so storing fails, yet the picture is returned.
    EXPECT_EQ(load(home / file / "unusable", bitmap(1, 900)), "1 x 165");
}

TEST(PictureCache, WorkersThatStoreOneFileAtOnceLeaveOneWholeFile) {
    const TempFolder folder;
    std::vector<std::string> pictures;
    for (int i = 1; i <= 8; ++i) pictures.push_back(bitmap(40 * i, 100));
    {
        // The inner block ends by joining the threads, so the folder is read after the last of
        // them is done.
        std::vector<std::jthread> workers;
        workers.reserve(pictures.size());
        for (const std::string& picture : pictures)
            workers.emplace_back([&] { load(folder.path(), picture); });
    }
    ASSERT_THAT(folder.names(), ElementsAre("e71fa2190541574b.img"));
    EXPECT_THAT(pictures, testing::Contains(folder.read("e71fa2190541574b.img")));
}

TEST(PictureCache, PurgesFilesOlderThanSevenDays) {
    const TempFolder folder;
    const std::int64_t written = platform::file_info(folder.write("a.tmp", ""))->modified_millis;
    folder.write("inner/b.img", "");
    // 604,800,000 ms is exactly seven days, at which the file still stays; one second more removes
    // it.
    for (const std::int64_t age : {-900'000'000, 604'800'000})
        purge_picture_cache(folder.path(), written + age);
    EXPECT_THAT(folder.names(), ElementsAre("a.tmp", "inner"));
    purge_picture_cache(folder.path(), written + 604'801'000);
    EXPECT_THAT(folder.names(), ElementsAre("inner"));
}

}  // namespace
}  // namespace kestil
