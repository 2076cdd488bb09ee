// The size of a PNG's inflated image data: its rows, each led by a filter byte, in all seven
// passes when it is interlaced. Our copy of the decoder inflates into a buffer of just this size.
static unsigned png_rows_size(unsigned width, unsigned height, int channels, int depth,
                              int interlaced) {
    static const unsigned X_START[] = {0, 4, 0, 2, 0, 1, 0};
    static const unsigned Y_START[] = {0, 0, 4, 0, 2, 0, 1};
    static const unsigned X_STEP[] = {8, 8, 4, 4, 2, 2, 1};
    static const unsigned Y_STEP[] = {8, 8, 8, 4, 4, 2, 2};
    const int passes = interlaced ? 7 : 1;
    unsigned long long size = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const unsigned x_start = interlaced ? X_START[pass] : 0;
        const unsigned y_start = interlaced ? Y_START[pass] : 0;
        const unsigned x_step = interlaced ? X_STEP[pass] : 1;
        const unsigned y_step = interlaced ? Y_STEP[pass] : 1;
        const unsigned long long columns = (width - x_start + x_step - 1) / x_step;
        const unsigned long long rows = (height - y_start + y_step - 1) / y_step;
        if (columns == 0) continue;
        size += ((columns * channels * depth + 7) / 8 + 1) * rows;
    }
    return (unsigned)size;
}

#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <patched_stb_image.h>
