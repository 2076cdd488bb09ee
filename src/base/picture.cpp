#include "base/picture.h"

#include <cstdlib>
#include <limits>
#include <memory>

#include <fmt/core.h>
#include <stb_image.h>
#include <webp/decode.h>

#include "base/bytes.h"
#include "base/ico.h"

namespace kestil {
namespace {

constexpr std::int64_t MAX_PIXELS = 50'000'000;
constexpr int CHANNELS = 4;

const std::uint8_t* data_of(std::string_view bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

std::size_t byte_count(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * CHANNELS;
}

Result<void> check_size(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return Error{"the picture is empty"};
    if (width * height <= MAX_PIXELS) return {};
    return Error{fmt::format("the picture is too large ({} x {})", width, height)};
}

bool is_png(std::string_view bytes) {
    return bytes.starts_with("\x89PNG");
}

bool is_webp(std::string_view bytes) {
    return bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP";
}

Result<RgbaPicture> decode_with_stb(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<int>::max())
        return Error{"the picture's file is too large"};
    const int size = static_cast<int>(bytes.size());
    const Error damaged{"the picture is damaged or of an unknown kind"};

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data_of(bytes), size, &width, &height, &channels)) return damaged;
    // A BMP stored from the top has a negative height.
    if (const auto fits = check_size(width, std::llabs(height)); !fits) return Error{fits.error()};

    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data_of(bytes), size, &width, &height, &channels, CHANNELS),
        stbi_image_free);
    if (!pixels) return damaged;
    return RgbaPicture{width, height, {pixels.get(), pixels.get() + byte_count(width, height)}};
}

// The decoder takes no animations, but it does take the chunks of one frame.
std::string_view first_webp_frame(std::string_view bytes) {
    constexpr std::size_t FILE_HEADER_SIZE = 12;
    constexpr std::size_t CHUNK_HEADER_SIZE = 8;
    constexpr std::size_t FRAME_HEADER_SIZE = 16;
    for (std::size_t chunk = FILE_HEADER_SIZE; chunk + CHUNK_HEADER_SIZE <= bytes.size();) {
        const std::size_t size = little_endian(bytes, chunk + 4, 4);
        const std::string_view body = bytes.substr(chunk + CHUNK_HEADER_SIZE, size);
        if (bytes.substr(chunk, 4) == "ANMF" && body.size() > FRAME_HEADER_SIZE) {
            return body.substr(FRAME_HEADER_SIZE);
        }
        chunk += CHUNK_HEADER_SIZE + size + size % 2;
    }
    return bytes;
}

Result<RgbaPicture> decode_webp(std::string_view file) {
    const std::string_view bytes = first_webp_frame(file);
    const Error damaged{"the WebP picture is damaged"};

    RgbaPicture picture;
    if (!WebPGetInfo(data_of(bytes), bytes.size(), &picture.width, &picture.height)) return damaged;
    if (const auto fits = check_size(picture.width, picture.height); !fits)
        return Error{fits.error()};

    picture.pixels.resize(byte_count(picture.width, picture.height));
    if (!WebPDecodeRGBAInto(data_of(bytes), bytes.size(), picture.pixels.data(),
                            picture.pixels.size(), picture.width * CHANNELS)) {
        return damaged;
    }
    return picture;
}

Result<RgbaPicture> decode_ico(std::string_view bytes) {
    const auto entry = best_ico_entry(bytes);
    if (!entry) return Error{entry.error()};
    return is_png(*entry) ? decode_with_stb(*entry) : decode_ico_bitmap(*entry);
}

}  // namespace

Result<RgbaPicture> decode_picture(std::string_view bytes) {
    if (is_webp(bytes)) return decode_webp(bytes);
    if (is_ico(bytes)) return decode_ico(bytes);
    if (is_png(bytes) || bytes.starts_with("\xFF\xD8") || bytes.starts_with("GIF8") ||
        bytes.starts_with("BM")) {
        return decode_with_stb(bytes);
    }
    return Error{"the picture's format is not known"};
}

}  // namespace kestil
