/*
 * Turns the bytes of a picture file into RGBA pixels, or only into a width and height, choosing
 * libwebp, the icon code or stb_image by the leading bytes. Both public decoders go through
 * `decode` with a `Wanted`, which carries the pixel limit and the optional resize down to the
 * branch that ends up holding the pixels. The stb_image and WebP branches read the header and
 * check the limit before they allocate pixels. `picture_size` tests the formats in the same order,
 * so both agree on what a file is.
 */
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

constexpr int CHANNELS = 4;

// How a decoded picture is to be handed over: at most this large, and resampled or not.
struct Wanted {
    std::int64_t max_pixels = MOST_PICTURE_PIXELS;
    // Null hands the pixels over at their own size. It points at the caller's `fit`, so a `Wanted`
    // must not outlive the call it was made for.
    const FunctionRef<PictureSize(PictureSize)>* fit = nullptr;

    // For pixels that still belong to a decoder. Without `fit` they are copied; with it they are
    // resampled straight from the decoder's memory.
    RgbaPicture from(PixelView pixels) const {
        if (!fit) {
            return {pixels.width,
                    pixels.height,
                    {pixels.pixels, pixels.pixels + byte_count(pixels.width, pixels.height)}};
        }
        const PictureSize size = (*fit)({pixels.width, pixels.height});
        return resize_picture(pixels, size.width, size.height);
    }

    // For a picture already in a vector. An error passes through untouched, and without `fit` the
    // picture moves on as it is.
    Result<RgbaPicture> from(Result<RgbaPicture> picture) const {
        if (!picture || !fit) return picture;
        const PictureSize size = (*fit)({picture->width, picture->height});
        return resize_picture(*picture, size.width, size.height);
    }

    // Widened before multiplying, because 30000 x 30000 x 4 is 3,600,000,000, more than a 32-bit
    // int holds.
    static std::size_t byte_count(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * CHANNELS;
    }
};

const std::uint8_t* data_of(std::string_view bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// The sides are taken as 64-bit so that the product of two ints cannot overflow. The limit itself
// is allowed: at 50,000,000, 10000 x 5000 passes and 10000 x 5001 is refused.
Result<void> check_size(std::int64_t width, std::int64_t height, std::int64_t max_pixels) {
    if (width <= 0 || height <= 0) return Error{"the picture is empty"};
    if (width * height <= max_pixels) return {};
    return Error{fmt::format("the picture is too large ({} x {})", width, height)};
}

bool is_png(std::string_view bytes) {
    return bytes.starts_with("\x89PNG");
}

// RIFF also holds sound and video, so the name at bytes 8 to 11 has to decide. The length is
// tested first because `substr` throws when its start lies past the end.
bool is_webp(std::string_view bytes) {
    return bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP";
}

bool is_stb_kind(std::string_view bytes) {
    return is_png(bytes) || bytes.starts_with("\xFF\xD8") || bytes.starts_with("GIF8") ||
           bytes.starts_with("BM");
}

const Error STB_DAMAGED{"the picture is damaged or of an unknown kind"};
const Error WEBP_DAMAGED{"the WebP picture is damaged"};

Result<PictureSize> stb_size(std::string_view bytes) {
    // stb_image takes the length as an int, so this has to come before the casts here and in
    // `decode_with_stb`.
    if (bytes.size() > std::numeric_limits<int>::max())
        return Error{"the picture's file is too large"};
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        return STB_DAMAGED;
    }
    // A BMP stored from the top has a negative height, and the lowest int has no positive twin.
    if (height == std::numeric_limits<int>::min()) return STB_DAMAGED;
    return PictureSize{width, std::abs(height)};
}

// The header is read first, so that a small file claiming huge sides is refused before stb_image
// allocates for them.
Result<RgbaPicture> decode_with_stb(std::string_view bytes, const Wanted& wanted) {
    const Result<PictureSize> size = stb_size(bytes);
    if (!size) return Error{size.error()};
    if (const auto fits = check_size(size->width, size->height, wanted.max_pixels); !fits)
        return Error{fits.error()};

    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image owns the buffer, which must go back through `stbi_image_free` once `from` has
    // copied or resampled it. CHANNELS asks for four bytes a pixel whatever the file holds, as
    // `byte_count` expects; `channels` merely receives the file's own count.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width, &height,
                              &channels, CHANNELS),
        stbi_image_free);
    if (!pixels) return STB_DAMAGED;
    return wanted.from(PixelView{width, height, pixels.get()});
}

// The decoder takes no animations, but it does take the chunks of one frame.
std::string_view first_webp_frame(std::string_view bytes) {
    // The chunks begin after "RIFF", a length and "WEBP". Each has a four-byte name, a four-byte
    // length and a body, and the body of an ANMF chunk starts with 16 bytes about the frame before
    // the frame's own chunks.
    constexpr std::size_t FILE_HEADER_SIZE = 12;
    constexpr std::size_t CHUNK_HEADER_SIZE = 8;
    constexpr std::size_t FRAME_HEADER_SIZE = 16;
    for (std::size_t chunk = FILE_HEADER_SIZE; chunk + CHUNK_HEADER_SIZE <= bytes.size();) {
        // The length comes from the file and may reach past its end; `substr` then cuts the body
        // to what is there, and the loop's condition ends the walk.
        const std::size_t size = little_endian(bytes, chunk + 4, 4);
        const std::string_view body = bytes.substr(chunk + CHUNK_HEADER_SIZE, size);
        if (bytes.substr(chunk, 4) == "ANMF" && body.size() > FRAME_HEADER_SIZE) {
            return body.substr(FRAME_HEADER_SIZE);
        }
        // Bodies are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        chunk += CHUNK_HEADER_SIZE + size + size % 2;
    }
    return bytes;
}

// Both callers pass what `first_webp_frame` gives, so for an animation this measures the frame
// that gets decoded.
Result<PictureSize> webp_size(std::string_view bytes) {
    PictureSize size;
    if (!WebPGetInfo(data_of(bytes), bytes.size(), &size.width, &size.height)) return WEBP_DAMAGED;
    return size;
}

Result<RgbaPicture> decode_webp(std::string_view file, const Wanted& wanted) {
    const std::string_view bytes = first_webp_frame(file);
    const Result<PictureSize> size = webp_size(bytes);
    if (!size) return Error{size.error()};
    if (const auto fits = check_size(size->width, size->height, wanted.max_pixels); !fits)
        return Error{fits.error()};

    // libwebp writes into memory that the caller provides, so the vector is sized first and
    // becomes the result without another copy.
    RgbaPicture picture{size->width, size->height, {}};
    picture.pixels.resize(Wanted::byte_count(picture.width, picture.height));
    // The last argument is the distance between rows in bytes, 400 for a width of 100, which
    // leaves no gaps between them.
    if (!WebPDecodeRGBAInto(data_of(bytes), bytes.size(), picture.pixels.data(),
                            picture.pixels.size(), picture.width * CHANNELS)) {
        return WEBP_DAMAGED;
    }
    return wanted.from(std::move(picture));
}

// An entry is either a whole PNG file or a bitmap for `decode_ico_bitmap`. Both ways end in
// `wanted`, so either can be resized.
Result<RgbaPicture> decode_ico(std::string_view bytes, const Wanted& wanted) {
    const auto entry = best_ico_entry(bytes);
    if (!entry) return Error{entry.error()};
    return is_png(*entry) ? decode_with_stb(*entry, wanted)
                          : wanted.from(decode_ico_bitmap(*entry));
}

// The first match wins. A format added here also belongs in `picture_size`, or it could be decoded
// but not measured.
Result<RgbaPicture> decode(std::string_view bytes, const Wanted& wanted) {
    if (is_webp(bytes)) return decode_webp(bytes, wanted);
    if (is_ico(bytes)) return decode_ico(bytes, wanted);
    if (is_stb_kind(bytes)) return decode_with_stb(bytes, wanted);
    return Error{"the picture's format is not known"};
}

}  // namespace

Result<RgbaPicture> decode_picture(std::string_view bytes, std::int64_t max_pixels) {
    return decode(bytes, {max_pixels});
}

Result<RgbaPicture> decode_resized_picture(std::string_view bytes, std::int64_t max_pixels,
                                           FunctionRef<PictureSize(PictureSize)> fit) {
    // `fit` is this function's own parameter and lives until `decode` returns, as long as the
    // pointer is needed.
    return decode(bytes, {max_pixels, &fit});
}

// An icon's bitmaps are small by their format, so only its PNG entries need a look.
Result<PictureSize> picture_size(std::string_view bytes) {
    if (is_webp(bytes)) return webp_size(first_webp_frame(bytes));
    if (is_ico(bytes)) {
        const auto entry = best_ico_entry(bytes);
        if (!entry) return Error{entry.error()};
        if (is_png(*entry)) return stb_size(*entry);
        // A bitmap entry is decoded whole just to learn its size, and the pixels are dropped.
        const Result<RgbaPicture> bitmap = decode_ico_bitmap(*entry);
        if (!bitmap) return Error{bitmap.error()};
        return PictureSize{bitmap->width, bitmap->height};
    }
    if (is_stb_kind(bytes)) return stb_size(bytes);
    return Error{"the picture's format is not known"};
}

}  // namespace kestil
