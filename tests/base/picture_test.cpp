/*
 * Decodes sample files and pictures assembled byte by byte, and checks pixels, size limits and
 * resizing. The helpers build just enough of a PNG or icon for the decoder to accept, so that one
 * field at a time can be made extreme. The refusal tests matter as much as the decoding ones: a
 * small file must not cause a large allocation, and a file cut short must not yield a picture with
 * too few pixels.
 */
#include "base/picture.h"

#include <array>

#include <gtest/gtest.h>
#include <zlib.h>

#include "largest_allocation.h"
#include "platform/files.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using Pixel = std::array<int, 4>;

// Each is 16 x 8, red above blue. The icon and the animation also hold a picture that is not.
// The other PNGs are interlaced: of 16 bits, of four 2-bit colours, and of 8-bit red, green,
// blue and alpha.
constexpr std::string_view SAMPLES[] = {
    "flag.png", "flag_16bit.png", "flag_palette.png", "flag_interlaced.png", "flag.jpg",
    "flag.gif", "flag.bmp",       "flag.ico",         "flag.webp",           "animated.webp"};

std::string sample(std::string_view name) {
    return *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures" / name);
}

// Pixels lie row by row, four bytes each: in a 16-pixel-wide picture, (15, 7) is pixel 127 and
// starts at byte 508. at() checks only that first byte.
Pixel pixel(const RgbaPicture& picture, int x, int y) {
    const auto* p = &picture.pixels.at(static_cast<std::size_t>(y * picture.width + x) * 4);
    return {p[0], p[1], p[2], p[3]};
}

// Copies the integers in the machine's own byte order. The GIF, BMP and ICO fields built with it
// are little-endian, so the tests need a little-endian machine.
std::string words(std::initializer_list<std::uint32_t> values) {
    return {reinterpret_cast<const char*>(values.begin()), values.size() * 4};
}

std::string big_endian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string png_chunk(std::string_view type, std::string_view body) {
    const std::string typed = std::string(type) + std::string(body);
    // A PNG checksum covers the type and the body but not the length in front of them.
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return big_endian(static_cast<std::uint32_t>(body.size())) + typed +
           big_endian(static_cast<std::uint32_t>(crc));
}

// Deflates `size` zero bytes a block at a time, never holding them all.
std::string deflated_zeros(std::size_t size) {
    constexpr std::size_t BLOCK = 1 << 20;
    const std::vector<Bytef> zeros(BLOCK);
    std::vector<Bytef> out(BLOCK);
    std::string deflated;
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    for (std::size_t left = size;;) {
        const std::size_t taken = std::min(left, BLOCK);
        left -= taken;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(taken);
        // Z_FINISH may be passed only with the last block, as the stream takes no more input after
        // it.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A completely filled output buffer may mean that more is waiting, so deflate runs again
        // on the same block until some room is left over.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, flush);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (status == Z_STREAM_END) break;
    }
    deflateEnd(&stream);
    return deflated;
}

// A PNG of one 8-bit grey pixel whose image data inflates to `inflated` zero bytes; two are its
// row, led by its filter byte.
std::string png_of_zeros(std::size_t inflated, bool interlaced) {
    // Width and height are 1, followed by bit depth 8 and zeros for grey, compression and filter,
    // then the interlace flag. The explicit length 4 keeps the zero bytes, at which a plain C
    // string would end.
    const std::string header = big_endian(1) + big_endian(1) + std::string("\x08\0\0\0", 4) +
                               std::string(1, interlaced ? '\1' : '\0');
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) +
           png_chunk("IDAT", deflated_zeros(inflated)) + png_chunk("IEND", "");
}

std::string icon_holding(const std::string& picture) {
    // The picture starts at byte 22, after the 6-byte icon header and one 16-byte directory entry.
    const auto size = static_cast<std::uint32_t>(picture.size());
    return std::string("\0\0\1\0\1\0", 6) + words({0, 0, size, 22}) + picture;
}

TEST(Picture, DecodesEveryFormat) {
    for (const std::string_view name : SAMPLES) {
        SCOPED_TRACE(name);
        const auto picture = decode_picture(sample(name));
        ASSERT_TRUE(picture) << picture.error();
        ASSERT_EQ(std::pair(picture->width, picture->height), std::pair(16, 8));
        for (std::size_t c = 0; c < 4; ++c) {
            // JPEG and lossy WebP do not give colours back exactly, hence the tolerance of 3.
            EXPECT_NEAR(pixel(*picture, 0, 0)[c], (Pixel{255, 0, 0, 255}[c]), 3);
            EXPECT_NEAR(pixel(*picture, 15, 7)[c], (Pixel{0, 0, 255, 255}[c]), 3);
        }
    }
}

TEST(Picture, DecodesIconsOfPngOrOfPaletteAndMask) {
    EXPECT_EQ(decode_picture(icon_holding(sample("flag.png")))->width, 16);

    // An icon's bitmap states double its height, for the colour rows and the mask rows, so 2 x 2
    // here means a picture of 2 x 1. The next word holds one plane and one bit per pixel.
    const std::string header = words({40, 2, 2, 0x0001'0001, 0, 0, 0, 0, 0, 0});
    const std::string palette = words({0x102030, 0xFF0000});
    // The colour row 01 picks palette entry 0 and then entry 1; the mask row 10 makes only the
    // first pixel see-through. Each row is padded to four bytes, which is why a whole word serves
    // for it.
    const auto picture =
        decode_picture(icon_holding(header + palette + words({0b0100'0000, 0b1000'0000})));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(pixel(*picture, 0, 0), (Pixel{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(pixel(*picture, 1, 0), (Pixel{255, 0, 0, 255}));
}

TEST(Picture, RefusesAHugeSizeBeforeDecoding) {
    std::string gif = sample("flag.gif");
    // Bytes 6 to 9 of a GIF hold its width and height, 16 bits each. The image data stays that of
    // the small flag, so only the stated size can cause the refusal.
    gif.replace(6, 4, words({8000 << 16 | 8000}));
    EXPECT_EQ(decode_picture(gif).error(), "the picture is too large (8000 x 8000)");

    // Stored from the top, with a height that no int can turn positive.
    const std::string bmp =
        "BM" + words({0, 0, 54, 40, 16, 0x8000'0000, 0x18'0001, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(decode_picture(bmp).error(), "the picture is damaged or of an unknown kind");
}

// A file of a small picture can hold data that inflates to gigabytes.
TEST(Picture, RefusesImageDataBeyondWhatItsSizeNeeds) {
    constexpr std::size_t INFLATED = std::size_t{128} << 20;
    // Half of what the data inflates to, so a decoder that held all of it in one buffer would
    // exceed this.
    constexpr std::size_t MOST_ALLOCATED = std::size_t{64} << 20;
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        const auto exact = decode_picture(png_of_zeros(2, interlaced));
        ASSERT_TRUE(exact) << exact.error();
        // The first zero byte is the row's filter and the second its grey sample, which becomes
        // opaque black.
        EXPECT_EQ(exact->pixels, (std::vector<std::uint8_t>{0, 0, 0, 255}));

        const std::string bomb = png_of_zeros(INFLATED, interlaced);
        // Created after the file is built, so that building it is not part of what is measured.
        const LargestAllocation largest;
        const auto refused = decode_picture(bomb);
        // There may be no measurement, in which case only the refusal is checked.
        if (const auto bytes = largest.bytes()) {
            EXPECT_LT(*bytes, MOST_ALLOCATED);
        }
        ASSERT_FALSE(refused) << "decoded as " << refused->width << " x " << refused->height;
        EXPECT_EQ(refused.error(), "the picture is damaged or of an unknown kind");
    }
}

TEST(Picture, SurvivesFilesCutShort) {
    for (const std::string_view name : SAMPLES) {
        const std::string bytes = sample(name);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const auto picture = decode_picture(bytes.substr(0, size));
            // A cut file may be refused or partly decoded, but a picture that is returned must
            // have all its pixels, or pixel() and drawing code would read past the end.
            if (!picture) continue;
            ASSERT_EQ(picture->pixels.size(), picture->width * picture->height * 4U) << name;
        }
    }
}

TEST(Picture, ResizingRingsAtAnEdgeAsLanczosDoes) {
    RgbaPicture step{8, 1, {}};
    for (const std::uint8_t grey : {50, 50, 50, 50, 200, 200, 200, 200}) {
        step.pixels.insert(step.pixels.end(), {grey, grey, grey, 255});
    }
    const RgbaPicture doubled = resize_picture(step, 16, 2);
    std::vector<int> greys;
    // The edge falls between columns 7 and 8. The greys dip to 35 before it and overshoot to 215
    // after it, and mirrored columns add up to 250, the sum of 50 and 200.
    for (int x = 3; x < 13; ++x) greys.push_back(pixel(doubled, x, 1)[0]);
    EXPECT_EQ(greys, (std::vector{51, 55, 41, 35, 82, 168, 215, 209, 195, 199}));
}

TEST(Picture, ResizingIgnoresTheColourOfSeeThroughPixels) {
    // Alpha averages to 100, but the colour is weighted by alpha and stays 255; a plain average
    // would darken it to about 128.
    const RgbaPicture half_clear{2, 1, {255, 255, 255, 200, 0, 0, 0, 0}};
    EXPECT_EQ(pixel(resize_picture(half_clear, 1, 1), 0, 0), (Pixel{255, 255, 255, 100}));
}

}  // namespace
}  // namespace kestil
