// For the toolkit's own sources: ImGui, which works in pixels and never shows in a public header.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include "base/geometry.h"

namespace kestil::gui {

inline ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 rounded(Vec2 v) {
    return {std::floor(v.x + 0.5F), std::floor(v.y + 0.5F)};
}

inline Rect whole_pixels(Rect points, float scale) {
    return {rounded(points.min * scale), rounded(points.max * scale)};
}

}  // namespace kestil::gui
