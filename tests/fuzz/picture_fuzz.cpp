#include "base/picture.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const Result<RgbaPicture> picture = decode_picture(bytes);
    if (!picture) return;
    require(picture->width > 0 && picture->height > 0);
    const auto pixels = static_cast<std::size_t>(picture->width) * picture->height;
    require(picture->pixels.size() == pixels * 4);
    // Resampling millions of pixels under the sanitizers would starve the search.
    if (pixels < 10'000) require(resize_picture(*picture, 7, 5).pixels.size() == 7 * 5 * 4);
}
