/*
 * Picks the best picture out of an icon and turns a bitmap into RGBA pixels, top row first.
 * best_ico_entry reads only the directory and returns a view into the caller's bytes, which must
 * outlive it. decode_ico_bitmap takes such a view, has its header checked and laid out as two
 * planes, then asks those for each pixel. Offsets inside a bitmap count from the start of the
 * entry, not of the icon.
 */
#include "base/ico.h"

#include <algorithm>
#include <optional>

#include "base/bytes.h"

namespace kestil {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 6;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 16;
constexpr std::size_t BITMAP_HEADER_SIZE = 40;
constexpr std::size_t LARGEST_BITMAP_SIDE = 1024;

// Rows of pixels as a bitmap stores them: bottom first, each padded to four bytes.
struct Plane {
    std::size_t start = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t bits = 0;

    // Rounds a row up to whole groups of 32 bits: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes.
    std::size_t stride() const { return (width * bits + 31) / 32 * 4; }
    std::size_t end() const { return start + stride() * height; }

    std::uint32_t pixel(std::string_view bytes, std::size_t x, std::size_t y) const {
        const std::size_t offset = start + (height - 1 - y) * stride() + x * bits / 8;
        if (bits >= 8) return little_endian(bytes, offset, bits / 8);
        // Below 8 bits the leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 2
        // is byte 1 shifted down by 4, and x = 3 is the same byte shifted by 0.
        return (little_endian(bytes, offset, 1) >> (8 - bits - x * bits % 8)) & ((1U << bits) - 1);
    }
};

// A header, a palette, the colours, and a one-bit mask of the see-through pixels.
struct Bitmap {
    std::size_t palette_start = 0;
    Plane colours;
    Plane mask;

    // As 0xAARRGGBB; only 32-bit pictures fill in the alpha.
    std::uint32_t colour(std::string_view bytes, std::size_t x, std::size_t y) const {
        const std::uint32_t pixel = colours.pixel(bytes, x, y);
        // Palette entries take four bytes, blue first, so the first three read as little-endian
        // are already 0xRRGGBB.
        if (colours.bits <= 8)
            return little_endian(bytes, palette_start + std::size_t{pixel} * 4, 3);
        if (colours.bits > 16) return pixel;
        const auto channel = [pixel](int index) {
            return ((pixel >> (5 * index)) & 31) * 255 / 31;
        };
        return channel(2) << 16 | channel(1) << 8 | channel(0);
    }
};

std::optional<Bitmap> read_bitmap_header(std::string_view bytes) {
    const std::size_t header_size = little_endian(bytes, 0, 4);
    const std::size_t width = little_endian(bytes, 4, 4);
    const std::size_t height = little_endian(bytes, 8, 4) / 2;  // Stored with the mask's added.
    const std::size_t bits = little_endian(bytes, 14, 2);
    const bool compressed = little_endian(bytes, 16, 4) != 0;
    const std::size_t colours_used = little_endian(bytes, 32, 4);

    const bool known_depth =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (header_size < BITMAP_HEADER_SIZE || compressed || !known_depth) return std::nullopt;
    if (std::min(width, height) == 0 || std::max(width, height) > LARGEST_BITMAP_SIDE)
        return std::nullopt;

    // Zero colours used means a full palette: with 4 bits it has 16 entries, so after a 40-byte
    // header the colours start at 40 + 64 = 104. Above 8 bits a palette is only stepped over.
    const std::size_t palette_size =
        colours_used == 0 && bits <= 8 ? std::size_t{1} << bits : colours_used;
    const Plane colours{header_size + palette_size * 4, width, height, bits};
    if (colours.end() > bytes.size()) return std::nullopt;
    return Bitmap{header_size, colours, {colours.end(), width, height, 1}};
}

}  // namespace

bool is_ico(std::string_view bytes) {
    // The length is given because a plain literal would end at its first zero byte.
    return bytes.starts_with(std::string_view("\0\0\1\0", 4));
}

Result<std::string_view> best_ico_entry(std::string_view bytes) {
    std::string_view best;
    std::pair<std::uint32_t, std::uint32_t> best_quality;
    const std::size_t count = little_endian(bytes, 4, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const auto field = [&](std::size_t offset, std::size_t size) {
            return little_endian(bytes, FILE_HEADER_SIZE + i * DIRECTORY_ENTRY_SIZE + offset, size);
        };
        const auto side = [&](std::size_t offset) {
            return field(offset, 1) == 0 ? 256 : field(offset, 1);
        };
        const std::pair quality(side(0) * side(1), field(6, 2));
        const std::size_t size = field(8, 4);
        const std::size_t start = field(12, 4);
        // Pairs compare by area first, and of equal entries the earlier one stays. The check of
        // the start keeps substr from throwing; an entry that runs past the end is cut short
        // instead.
        if (size == 0 || start >= bytes.size() || quality <= best_quality) continue;
        best = bytes.substr(start, size);
        best_quality = quality;
    }
    if (best.empty()) return Error{"the icon holds no picture"};
    return best;
}

Result<RgbaPicture> decode_ico_bitmap(std::string_view bytes) {
    const auto bitmap = read_bitmap_header(bytes);
    if (!bitmap) return Error{"the icon's bitmap is damaged or of an unknown kind"};
    const std::size_t width = bitmap->colours.width;
    const std::size_t height = bitmap->colours.height;

    RgbaPicture picture{static_cast<int>(width), static_cast<int>(height), {}};
    picture.pixels.reserve(width * height * 4);
    bool has_alpha = false;
    for (std::size_t i = 0; i < width * height; ++i) {
        const std::uint32_t colour = bitmap->colour(bytes, i % width, i / width);
        for (const int shift : {16, 8, 0, 24}) {
            picture.pixels.push_back(static_cast<std::uint8_t>(colour >> shift));
        }
        has_alpha |= picture.pixels.back() != 0;
    }
    // A single pixel with alpha makes the whole picture keep its own alpha. If there is none, even
    // in a 32-bit picture, the mask decides, and a set bit means see-through.
    if (has_alpha) return picture;

    for (std::size_t i = 0; i < width * height; ++i) {
        picture.pixels[i * 4 + 3] = bitmap->mask.pixel(bytes, i % width, i / width) != 0 ? 0 : 255;
    }
    return picture;
}

}  // namespace kestil
