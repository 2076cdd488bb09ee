#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/result.h"

namespace kestil {

// Rows from the top, four bytes a pixel, straight (not premultiplied) alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Pixels laid out as in RgbaPicture, owned by someone else.
struct PixelView {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;
};

inline constexpr std::int64_t MOST_PICTURE_PIXELS = 50'000'000;

// Reads JPEG, PNG, GIF, BMP, ICO or WebP. Of an icon it takes the best picture and of an animation
// the first. More than `max_pixels` are refused before anything is allocated for them.
Result<RgbaPicture> decode_picture(std::string_view bytes,
                                   std::int64_t max_pixels = MOST_PICTURE_PIXELS);

// Resamples the decoder's own pixels to the size that `fit` gives for the picture's, so that a
// large picture is not held twice over.
Result<RgbaPicture> decode_resized_picture(std::string_view bytes, std::int64_t max_pixels,
                                           FunctionRef<PictureSize(PictureSize)> fit);

// What the file's header says, before anything is decoded.
Result<PictureSize> picture_size(std::string_view bytes);

// Resamples with the Lanczos filter of radius 3.
RgbaPicture resize_picture(PixelView source, int width, int height);
inline RgbaPicture resize_picture(const RgbaPicture& source, int width, int height) {
    return resize_picture(PixelView{source.width, source.height, source.pixels.data()}, width,
                          height);
}

}  // namespace kestil
