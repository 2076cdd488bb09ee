// What a window shows in one frame, as a renderer takes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/picture.h"
#include "gui/style.h"

namespace kestil::gui {

// A picture that can be drawn, with linear filtering. A renderer uploads it when it is first
// drawn and frees its copy once the last handle is gone. Null stands for "no picture".
using Texture = std::shared_ptr<const RgbaPicture>;

inline Texture make_texture(RgbaPicture picture) {
    return std::make_shared<const RgbaPicture>(std::move(picture));
}

// The coverage of every glyph drawn so far, one byte a pixel. The corner pixel is opaque, so that
// plain shapes are drawn in the same batch as text.
struct GlyphAtlas {
    int side = 0;
    std::vector<std::uint8_t> coverage;
    std::uint64_t revision = 0;
};

struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct Mesh {
    struct Batch {
        Rect clip;
        Texture texture;  // null for the glyph atlas
        std::uint32_t first_index = 0;
        std::uint32_t index_count = 0;

        friend bool operator==(const Batch&, const Batch&) = default;
    };

    int width = 0;
    int height = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

}  // namespace kestil::gui
