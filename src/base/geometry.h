/*
 * Small value types for points, sizes and axis-aligned rectangles, in floats. A rectangle is held
 * as two corners, with its size and centre derived from them. Nothing here puts the corners in
 * order, so a rectangle whose `max` lies before its `min` has a negative size.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace kestil {

// A position or a size.
struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(Vec2, Vec2) = default;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vec2 operator/(Vec2 a, float k) { return {a.x / k, a.y / k}; }
};

inline float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect at(Vec2 corner, Vec2 size) { return {corner, corner + size}; }
    // A centre of (50, 50) and a size of (20, 10) give corners (40, 45) and (60, 55).
    static constexpr Rect around(Vec2 center, Vec2 size) { return at(center - size / 2, size); }

    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return max - min; }
    constexpr Vec2 center() const { return (min + max) / 2; }

    // Edges included.
    constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool overlaps(Rect other) const {
        // Strict, unlike `contains`: rectangles that only share an edge do not overlap.
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }

    constexpr Rect moved(Vec2 by) const { return {min + by, max + by}; }
    // Taken off at each side, so the width falls by twice `by.x`. A negative amount grows the
    // rectangle.
    constexpr Rect shrunk(Vec2 by) const { return {min + by, max - by}; }
    constexpr Rect shrunk(float by) const { return shrunk({by, by}); }
    constexpr Rect clipped_to(Rect other) const {
        // Rectangles that lie apart give crossed corners: 0 to 10 clipped to 20 to 30 runs from 20
        // to 10, a width of -10.
        return {{std::max(min.x, other.min.x), std::max(min.y, other.min.y)},
                {std::min(max.x, other.max.x), std::min(max.y, other.max.y)}};
    }

    friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace kestil
