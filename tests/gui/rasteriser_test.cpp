#include "gui/rasteriser.h"

#include <gtest/gtest.h>

namespace kestil::gui {
namespace {

// A window's region is cut at whole pixels, so a part that ends within a pixel still shows it.
TEST(Rasterise, APartDrawsEveryPixelThatItTouchesAndNoOther) {
    constexpr int SIDE = 4;
    constexpr std::uint32_t FILL = 0xFFFFFF;
    Mesh mesh{.width = SIDE, .height = SIDE};
    for (const Vec2 at : {Vec2{0, 0}, Vec2{SIDE, 0}, Vec2{SIDE, SIDE}, Vec2{0, SIDE}})
        mesh.vertices.push_back({.position = at, .color = WHITE});
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.batches = {{.clip = {{0, 0}, {SIDE, SIDE}}, .index_count = 6}};

    std::vector<std::uint32_t> pixels;
    rasterise(mesh, GlyphAtlas{}, pixels, Rect{{0.25F, 1.75F}, {2.5F, SIDE}});
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const bool touched = y >= 1 && x < 3;
            EXPECT_EQ(pixels[y * SIDE + x], touched ? FILL : 0) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace kestil::gui
