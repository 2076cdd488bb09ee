#include "core/news/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

Result<RgbaPicture> decode_to_fit(std::string_view bytes) {
    Result<RgbaPicture> picture = decode_picture(bytes);
    if (!picture) return picture;
    const double factor = std::min(BOX_WIDTH / picture->width, BOX_HEIGHT / picture->height);
    const auto scaled = [&](int side) {
        return std::max(1, static_cast<int>(std::lround(side * factor)));
    };
    return resize_picture(*picture, scaled(picture->width), scaled(picture->height));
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
