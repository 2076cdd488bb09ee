/*
 * Resamples an RGBA picture with a Lanczos filter, one axis after the other. For each row of the
 * result, `blend_rows` merges source rows into a single row of the source's width, and
 * `blend_columns` merges that row into the result's pixels. Colours stay weighted by alpha, as
 * floats, until the last step divides the alpha out and rounds to bytes. Only one row of sums is
 * held at a time, however tall the picture is.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/picture.h"

namespace kestil {
namespace {

constexpr double RADIUS = 3;

// Red, green and blue weighted by alpha, then alpha. Without the weighting the colour of
// see-through pixels would bleed into an icon's edge.
using Sum = std::array<float, 4>;

// The source pixels, along one axis, that make up one pixel of the result.
struct Taps {
    std::size_t first = 0;
    std::vector<float> weights;
};

// This is sinc(x) times sinc(x / 3): 1 at the centre and 0 at the other whole numbers. Zero is
// handled apart because the formula would divide 0 by 0.
double lanczos(double x) {
    if (std::abs(x) >= RADIUS) return 0;
    if (x == 0) return 1;
    const double angle = std::numbers::pi * x;
    return RADIUS * std::sin(angle) * std::sin(angle / RADIUS) / (angle * angle);
}

std::vector<Taps> taps_along(int source_size, int result_size) {
    const double ratio = static_cast<double>(source_size) / result_size;
    const double stretch = std::max(ratio, 1.0);  // Shrinking widens the filter, against aliasing.

    std::vector<Taps> all_taps;
    for (int i = 0; i < result_size; ++i) {
        // Pixels are measured at their centres, hence the halves. Going from 100 to 50, ratio and
        // stretch are 2, so pixel 10 has its centre at 21 and takes source pixels 15 to 27; number
        // 27 lies 3.25 away after the stretch and gets weight 0.
        const double centre = (i + 0.5) * ratio;
        const int first = std::max(0, static_cast<int>(centre - RADIUS * stretch));
        const int end = std::min(source_size, static_cast<int>(centre + RADIUS * stretch) + 1);

        Taps taps{static_cast<std::size_t>(first), {}};
        float total = 0;
        for (int k = first; k < end; ++k) {
            total += taps.weights.emplace_back(
                static_cast<float>(lanczos((k + 0.5 - centre) / stretch)));
        }
        // The samples do not add up to exactly 1, least of all where the picture's edge cuts the
        // window off. Undivided, they would change the alpha, and an opaque picture could come out
        // partly see-through.
        for (float& weight : taps.weights) weight /= total;
        all_taps.push_back(std::move(taps));
    }
    return all_taps;
}

void blend_rows(PixelView source, const Taps& taps, std::vector<Sum>& row) {
    // The caller reuses the row, so the sums of the previous result row must go.
    std::ranges::fill(row, Sum{});
    // `row` has one sum for each source column, so its size times 4 is the length of a source row
    // in bytes. The pointer is not reset between weights, because the next source row follows
    // directly.
    const std::uint8_t* pixel = source.pixels + taps.first * row.size() * 4;
    for (const float weight : taps.weights) {
        for (Sum& sum : row) {
            const float alpha = weight * pixel[3];
            sum = {sum[0] + alpha * pixel[0], sum[1] + alpha * pixel[1], sum[2] + alpha * pixel[2],
                   sum[3] + alpha};
            pixel += 4;
        }
    }
}

Sum blend_columns(const std::vector<Sum>& row, const Taps& taps) {
    Sum sum{};
    for (std::size_t k = 0; k < taps.weights.size(); ++k) {
        for (std::size_t c = 0; c < sum.size(); ++c)
            sum[c] += taps.weights[k] * row[taps.first + k][c];
    }
    return sum;
}

// The filter has negative parts, so sums can overshoot. Without the clamp, 260 would wrap round to
// 4.
std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 255.0F)));
}

}  // namespace

RgbaPicture resize_picture(PixelView source, int width, int height) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0 || !source.pixels)
        return {};
    // Besides saving work, the plain copy keeps the colours of fully transparent pixels, which the
    // way below sets to 0.
    if (width == source.width && height == source.height) {
        const std::size_t size =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        return {width, height, {source.pixels, source.pixels + size}};
    }

    RgbaPicture result{width, height, {}};
    result.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::vector<Taps> columns = taps_along(source.width, width);
    std::vector<Sum> row(static_cast<std::size_t>(source.width));
    for (const Taps& rows : taps_along(source.height, height)) {
        blend_rows(source, rows, row);
        for (const Taps& taps : columns) {
            const Sum sum = blend_columns(row, taps);
            const std::uint8_t alpha = to_byte(sum[3]);
            for (std::size_t c = 0; c < 3; ++c) {
                // Takes the alpha weighting out again: sums of 25500 for red and 127.5 for alpha
                // give red 200. Testing the rounded alpha also keeps sums of zero or below out of
                // the division.
                result.pixels.push_back(alpha == 0 ? 0 : to_byte(sum[c] / sum[3]));
            }
            result.pixels.push_back(alpha);
        }
    }
    return result;
}

}  // namespace kestil
