/*
 * Builds a two-pixel icon by hand and checks the RGBA bytes that icon_pixels gives for it.
 */
#include "platform/windows/shell_icon.h"

#include <gmock/gmock.h>

namespace kestil::platform {
namespace {

TEST(ShellIcon, OneWithoutAlphaTakesItsTransparencyFromItsMask) {
    const std::uint32_t colours[] = {0x00FF0000, 0x000000FF};
    // The leftmost pixel is the high bit of the first byte, which is 0x40 here, so the second
    // pixel is transparent.
    const std::uint16_t second_is_a_hole = 0x0040;
    ICONINFO parts{.fIcon = TRUE,
                   .hbmMask = CreateBitmap(2, 1, 1, 1, &second_is_a_hole),
                   .hbmColor = CreateBitmap(2, 1, 1, 32, colours)};
    const Result<RgbaPicture> picture = icon_pixels(CreateIconIndirect(&parts));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_THAT(picture->pixels, testing::ElementsAre(255, 0, 0, 255, 0, 0, 255, 0));
}

}  // namespace
}  // namespace kestil::platform
