#include "core/news/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <tuple>

#include <fmt/core.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace kestil {
namespace {

constexpr std::size_t PICTURE_BYTE_LIMIT = 4 * 1024 * 1024;
constexpr double BOX_WIDTH = 220;
constexpr double BOX_HEIGHT = 165;
constexpr std::int64_t KEEP_MILLIS = 7 * SECONDS_PER_DAY * 1000;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return hash;
}

// A feed's picture is shown at most 220 x 165. Anything much larger than a screen is a mistake or
// an attack, since the decoder holds four bytes a pixel whatever the file's own size.
constexpr std::int64_t MOST_PIXELS = 4096 * 4096;
// Beyond this, pictures are decoded one at a time, so that the workers of a load hold one large
// picture at most and not four.
constexpr std::int64_t LARGE_PIXELS = 1'000'000;
std::mutex large_decoding;  // held while a large picture is decoded

constexpr auto fit_in_box = [](PictureSize size) {
    const double factor = std::min(BOX_WIDTH / size.width, BOX_HEIGHT / size.height);
    const auto scaled = [&](int side) {
        return std::max(1, static_cast<int>(std::lround(side * factor)));
    };
    return PictureSize{scaled(size.width), scaled(size.height)};
};

Result<RgbaPicture> decode_to_fit(std::string_view bytes) {
    const Result<PictureSize> size = picture_size(bytes);
    const std::int64_t pixels = size ? std::int64_t{size->width} * size->height : 0;
    std::unique_lock lock(large_decoding, std::defer_lock);
    if (pixels > LARGE_PIXELS && pixels <= MOST_PIXELS) lock.lock();
    return decode_resized_picture(bytes, MOST_PIXELS, fit_in_box);
}

// Two workers may store the same file at once, so each goes through a name of its own.
void store(const Path& file, std::string_view bytes) {
    static std::atomic<std::uint64_t> stores = 0;
    const Path temporary =
        file.with_extension(fmt::format("{}-{}.tmp", platform::unix_millis(), ++stores));
    if (!platform::create_folders(file.parent())) return;
    if (!platform::write_file_whole(file, bytes, temporary))
        std::ignore = platform::remove_file(temporary);
}

}  // namespace

Path picture_cache_folder() {
    const auto local = platform::known_folder(platform::KnownFolder::LocalAppData);
    return (local ? *local : platform::temp_folder()) / "Kestil" / "news";
}

Path picture_cache_file(const Path& folder, std::string_view address) {
    return folder / fmt::format("{:016x}.img", fnv1a(address));
}

Result<RgbaPicture> load_story_picture(const Path& folder, std::string_view address,
                                       const Download& download) {
    const Path file = picture_cache_file(folder, address);
    if (const Result<std::string> cached = platform::read_file(file)) {
        if (Result<RgbaPicture> picture = decode_to_fit(*cached)) return picture;
    }
    const Result<std::string> bytes = download(address, PICTURE_BYTE_LIMIT);
    if (!bytes) return Error{bytes.error()};
    Result<RgbaPicture> picture = decode_to_fit(*bytes);
    if (picture) store(file, *bytes);
    return picture;
}

void purge_picture_cache(const Path& folder, std::int64_t unix_millis) {
    const auto entries = platform::list_folder(folder);
    if (!entries) return;
    for (const platform::FolderEntry& entry : *entries) {
        if (unix_millis - entry.info.modified_millis > KEEP_MILLIS)
            std::ignore = platform::remove_file(folder / entry.name);
    }
}

}  // namespace kestil
