#include "base/picture.h"

#include <array>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using Pixel = std::array<int, 4>;

// Each is 16 x 8, red above blue. The icon and the animation also hold a picture that is not.
constexpr std::string_view SAMPLES[] = {"flag.png", "flag.jpg",  "flag.gif",     "flag.bmp",
                                        "flag.ico", "flag.webp", "animated.webp"};

std::string sample(std::string_view name) {
    return *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures" / name);
}

Pixel pixel(const RgbaPicture& picture, int x, int y) {
    const auto* p = &picture.pixels.at(static_cast<std::size_t>(y * picture.width + x) * 4);
    return {p[0], p[1], p[2], p[3]};
}

std::string words(std::initializer_list<std::uint32_t> values) {
    return {reinterpret_cast<const char*>(values.begin()), values.size() * 4};
}

std::string icon_holding(const std::string& picture) {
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
            EXPECT_NEAR(pixel(*picture, 0, 0)[c], (Pixel{255, 0, 0, 255}[c]), 3);
            EXPECT_NEAR(pixel(*picture, 15, 7)[c], (Pixel{0, 0, 255, 255}[c]), 3);
        }
    }
}

TEST(Picture, DecodesIconsOfPngOrOfPaletteAndMask) {
    EXPECT_EQ(decode_picture(icon_holding(sample("flag.png")))->width, 16);

    const std::string header = words({40, 2, 2, 0x0001'0001, 0, 0, 0, 0, 0, 0});
    const std::string palette = words({0x102030, 0xFF0000});
    const auto picture =
        decode_picture(icon_holding(header + palette + words({0b0100'0000, 0b1000'0000})));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(pixel(*picture, 0, 0), (Pixel{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(pixel(*picture, 1, 0), (Pixel{255, 0, 0, 255}));
}

TEST(Picture, RefusesAHugeSizeBeforeDecoding) {
    std::string gif = sample("flag.gif");
    gif.replace(6, 4, words({8000 << 16 | 8000}));
    EXPECT_EQ(decode_picture(gif).error(), "the picture is too large (8000 x 8000)");

    // Stored from the top, with a height that no int can turn positive.
    const std::string bmp =
        "BM" + words({0, 0, 54, 40, 16, 0x8000'0000, 0x18'0001, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(decode_picture(bmp).error(), "the picture is damaged or of an unknown kind");
}

TEST(Picture, SurvivesFilesCutShort) {
    for (const std::string_view name : SAMPLES) {
        const std::string bytes = sample(name);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const auto picture = decode_picture(bytes.substr(0, size));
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
    for (int x = 3; x < 13; ++x) greys.push_back(pixel(doubled, x, 1)[0]);
    EXPECT_EQ(greys, (std::vector{51, 55, 41, 35, 82, 168, 215, 209, 195, 199}));
}

TEST(Picture, ResizingIgnoresTheColourOfSeeThroughPixels) {
    const RgbaPicture half_clear{2, 1, {255, 255, 255, 200, 0, 0, 0, 0}};
    EXPECT_EQ(pixel(resize_picture(half_clear, 1, 1), 0, 0), (Pixel{255, 255, 255, 100}));
}

}  // namespace
}  // namespace kestil
