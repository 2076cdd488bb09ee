#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/mesh.h"

namespace kestil::gui {

// Draws a mesh without OpenGL, for windows with a colour key and for machines without a usable
// driver. `pixels` becomes `mesh.width` by `mesh.height` values of 0x00RRGGBB, rows from the top.
// Given `part`, in pixels, only the pixels that it touches are drawn and the rest stays black.
void rasterise(const Mesh& mesh, const GlyphAtlas& atlas, std::vector<std::uint32_t>& pixels,
               std::optional<Rect> part = std::nullopt);

}  // namespace kestil::gui
