/*
 * Draws a mesh into a pixel buffer on the CPU. `rasterise` blackens the buffer, narrows the clip
 * of each batch to the part wanted and hands over its indices three at a time. A `Triangle` finds
 * the span of pixels it covers in each row, works out a colour for each pixel from its corners and
 * the texture or glyph atlas, and blends it with what is there. Batches and triangles are drawn in
 * mesh order, so later ones lie on top.
 */
#include "gui/rasteriser.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestil::gui {
namespace {

using Channels = std::array<float, 4>;  // red, green, blue and alpha, from 0 to 255

constexpr std::uint32_t packed(Color color) {
    // Alpha is dropped: rgb(80, 104, 32) becomes 0x506820.
    return color.r << 16 | color.g << 8 | color.b;
}

// A pixel of the colour key is either wholly see-through or not at all, so a soft edge that was
// mixed with it would be a green fringe. The faintest part of an edge is dropped there, and the
// rest is mixed with a dark shade, which also sets text off against a light desktop.
constexpr std::uint32_t FAINTEST_OVER_KEY = 56;
constexpr Color EDGE_SHADE = rgb(80, 104, 32);

std::uint32_t blended(std::uint32_t under, const Channels& color) {
    const auto alpha = static_cast<std::uint32_t>(std::clamp(color[3] + 0.5F, 0.F, 255.F));
    // An exact match means that the pixel still shows the key. Alpha 55 leaves it so, while 56 is
    // mixed with the shade.
    if (under == packed(COLOUR_KEY)) {
        if (alpha < FAINTEST_OVER_KEY) return under;
        under = packed(EDGE_SHADE);
    }
    const auto mix = [&](int shift, float channel) {
        const auto over = static_cast<std::uint32_t>(std::clamp(channel + 0.5F, 0.F, 255.F));
        // Adding 127 rounds the division to the nearest value: 200 over 100 at alpha 128 gives
        // 38427 / 255, which is 150.
        return (over * alpha + (under >> shift & 255) * (255 - alpha) + 127) / 255 << shift;
    };
    return mix(16, color[0]) | mix(8, color[1]) | mix(0, color[2]);
}

std::size_t texel(float at, int size) {
    // Positions beyond the border repeat the edge texel. The size must be at least 1, as the clamp
    // needs its bounds in order.
    return static_cast<std::size_t>(std::clamp(at, 0.F, static_cast<float>(size - 1)));
}

Channels sample_linear(const RgbaPicture& picture, Vec2 uv) {
    // Texel centres lie at halves, hence the shift. In a picture 4 wide, a uv of 0.5 gives x 1.5,
    // so columns 1 and 2 weigh half each.
    const float x = uv.x * static_cast<float>(picture.width) - 0.5F;
    const float y = uv.y * static_cast<float>(picture.height) - 0.5F;
    Channels sum{};
    for (const float row : {std::floor(y), std::floor(y) + 1}) {
        for (const float column : {std::floor(x), std::floor(x) + 1}) {
            const float weight = (1 - std::abs(x - column)) * (1 - std::abs(y - row));
            const std::size_t at =
                texel(row, picture.height) * picture.width + texel(column, picture.width);
            for (std::size_t i = 0; i < 4; ++i) sum[i] += weight * picture.pixels[at * 4 + i];
        }
    }
    return sum;
}

// Holds pointers to the vertices, so it must not outlive the mesh it is made from.
class Triangle {
public:
    Triangle(const Vertex& a, const Vertex& b, const Vertex& c) : corners_{&a, &b, &c} {
        std::sort(corners_.begin(), corners_.end(),
                  [](const Vertex* p, const Vertex* q) { return p->position.y < q->position.y; });
        // Twice the area, with a sign that depends on the winding after sorting. `shade` divides
        // by the same sign, so its weights come out right for either winding.
        area_ = cross(corner(1) - corner(0), corner(2) - corner(0));
    }

    // A pixel belongs to the triangle that holds its centre, so shared edges are drawn once.
    void draw(const Mesh::Batch& batch, const GlyphAtlas& atlas, Rect clip, int stride,
              std::uint32_t* pixels) const {
        // A flat triangle covers nothing and would make `shade` divide by zero.
        if (area_ == 0) return;
        const Vertex& first = *corners_[0];
        // The shortcut skips the atlas, so it matches the slow path if the texel at uv zero is
        // fully covered. Opaque colour needs no blending.
        const bool solid = !batch.texture && first.color.a == 255 &&
                           std::all_of(corners_.begin(), corners_.end(), [&](const Vertex* v) {
                               return v->uv == Vec2{} && v->color == first.color;
                           });
        const int bottom = first_centre(corner(2).y, clip.min.y, clip.max.y);
        for (int y = first_centre(corner(0).y, clip.min.y, clip.max.y); y < bottom; ++y) {
            const float centre = static_cast<float>(y) + 0.5F;
            const float long_side = edge_x(0, 2, centre);
            // The longest side in height runs from corner 0 to 2, and the other edge changes at
            // corner 1. A level edge is never chosen, because no row's centre lies between its
            // ends, so `edge_x` does not divide by zero.
            const float other = centre < corner(1).y ? edge_x(0, 1, centre) : edge_x(1, 2, centre);
            const int left = first_centre(std::min(long_side, other), clip.min.x, clip.max.x);
            const int right = first_centre(std::max(long_side, other), clip.min.x, clip.max.x);
            std::uint32_t* row = pixels + std::ptrdiff_t{y} * stride;
            if (solid) {
                std::fill(row + left, row + right, packed(first.color));
                continue;
            }
            for (int x = left; x < right; ++x) {
                row[x] =
                    blended(row[x], shade({static_cast<float>(x) + 0.5F, centre}, batch, atlas));
            }
        }
    }

private:
    static float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static int first_centre(float edge, float low, float high) {
        // Gives the first pixel whose centre is at or past the edge: 2.4 gives 2 and 2.6 gives 3.
        // Used for both ends of a span, it includes the start and leaves out the end, so a
        // neighbour carries on exactly there. The clamp keeps writes inside the clip.
        return static_cast<int>(std::ceil(std::clamp(edge, low, high) - 0.5F));
    }

    Vec2 corner(std::size_t i) const { return corners_[i]->position; }
    float edge_x(std::size_t from, std::size_t to, float y) const {
        const Vec2 edge = corner(to) - corner(from);
        return corner(from).x + edge.x * (y - corner(from).y) / edge.y;
    }

    Channels shade(Vec2 point, const Mesh::Batch& batch, const GlyphAtlas& atlas) const {
        // Each corner weighs as much as the share of the area opposite to it, so the three weights
        // add up to 1.
        const float second = cross(point - corner(0), corner(2) - corner(0)) / area_;
        const float third = cross(corner(1) - corner(0), point - corner(0)) / area_;
        const std::array weights{1 - second - third, second, third};
        Channels color{};
        Vec2 uv;
        for (std::size_t i = 0; i < 3; ++i) {
            const Vertex& vertex = *corners_[i];
            uv = uv + vertex.uv * weights[i];
            color[0] += vertex.color.r * weights[i];
            color[1] += vertex.color.g * weights[i];
            color[2] += vertex.color.b * weights[i];
            color[3] += vertex.color.a * weights[i];
        }
        if (batch.texture) {
            const Channels sample = sample_linear(*batch.texture, uv);
            // Vertex colour tints the picture; 255 leaves a channel as it is.
            for (std::size_t i = 0; i < 4; ++i) color[i] *= sample[i] / 255;
        } else {
            const Vec2 at = uv * static_cast<float>(atlas.side);
            // The atlas holds coverage alone, so it scales the alpha and takes the nearest texel
            // without mixing.
            color[3] *=
                atlas.coverage[texel(at.y, atlas.side) * atlas.side + texel(at.x, atlas.side)] /
                255.F;
        }
        return color;
    }

    std::array<const Vertex*, 3> corners_;
    float area_;
};

}  // namespace

void rasterise(const Mesh& mesh, const GlyphAtlas& atlas, std::vector<std::uint32_t>& pixels,
               std::optional<Rect> part) {
    // Refills the whole buffer even when a part is given, so no pixels of an earlier picture
    // remain.
    pixels.assign(static_cast<std::size_t>(mesh.width) * mesh.height, 0);
    Rect whole{{}, {static_cast<float>(mesh.width), static_cast<float>(mesh.height)}};
    if (part) {
        // The system cuts a window to whole pixels.
        const Rect touched{{std::floor(part->min.x), std::floor(part->min.y)},
                           {std::ceil(part->max.x), std::ceil(part->max.y)}};
        if (!touched.overlaps(whole)) return;
        whole = whole.clipped_to(touched);
    }
    for (const Mesh::Batch& batch : mesh.batches) {
        if (!batch.clip.overlaps(whole)) continue;
        // Also bounds the batch to the buffer, which `Triangle` does not check itself.
        const Rect clip = batch.clip.clipped_to(whole);
        const auto vertex = [&](std::uint32_t i) -> const Vertex& {
            return mesh.vertices[mesh.indices[batch.first_index + i]];
        };
        // The index count has to be a multiple of three, as the last two corners are read
        // unchecked.
        for (std::uint32_t i = 0; i < batch.index_count; i += 3) {
            Triangle(vertex(i), vertex(i + 1), vertex(i + 2))
                .draw(batch, atlas, clip, mesh.width, pixels.data());
        }
    }
}

}  // namespace kestil::gui
