#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kestil {

// Rows from the top, four bytes a pixel, straight (not premultiplied) alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Reads JPEG, PNG, GIF, BMP, ICO or WebP. Of an icon it takes the best picture and of an animation
// the first. More than 50 million pixels are refused before anything is allocated for them.
Result<RgbaPicture> decode_picture(std::string_view bytes);

// Resamples with the Lanczos filter of radius 3.
RgbaPicture resize_picture(const RgbaPicture& source, int width, int height);

}  // namespace kestil
