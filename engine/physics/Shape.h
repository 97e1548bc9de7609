#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::physics {

constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
constexpr Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}
constexpr Vec2 neg(Vec2 v) {
    return {-v.x, -v.y};
}
inline Vec2 rotate(Vec2 v, Vec2 cs) {
    return {v.x * cs.x - v.y * cs.y, v.x * cs.y + v.y * cs.x};
}
inline Vec2 unrotate(Vec2 v, Vec2 cs) {
    return {v.x * cs.x + v.y * cs.y, -v.x * cs.y + v.y * cs.x};
}
// (cos, sin) of an angle in degrees; exact for 0 so that unrotated shapes stay on the fast paths.
inline Vec2 cosSin(float degrees) {
    if (degrees == 0.f) return {1.f, 0.f};
    float r = degrees * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

// Axis-aligned bounds in world units.
struct Aabb {
    Vec2 min;
    Vec2 max;

    // One branch, not four: the broad phase asks this of neighbours that overlap about as often as not.
    bool overlaps(const Aabb& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y);
    }
    Aabb fattened(float margin) const {
        return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
    }
    Aabb merged(const Aabb& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
    Aabb shifted(Vec2 d) const { return {min + d, max + d}; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

enum class ShapeKind : uint8_t { Circle, Box };

// One collider's shape placed in world space for the current step. A box is its centre, its unit
// axes (rotation as cos/sin) and its half extents; `rotated` is false when the axes are the world's,
// which lets box tests take their axis-aligned path.
struct WorldShape {
    ShapeKind kind = ShapeKind::Circle;
    bool rotated = false;
    Vec2 center;
    Vec2 axes{1.f, 0.f};  // (cos, sin) of the box's rotation
    Vec2 half;            // box half extents
    float radius = 0.f;   // circle radius

    // The radius of the largest circle about the centre that fits inside the shape.
    float coreRadius() const { return kind == ShapeKind::Circle ? radius : std::min(half.x, half.y); }
    float area() const { return kind == ShapeKind::Circle ? kPi * radius * radius : 4.f * half.x * half.y; }
    Aabb bounds() const {
        if (kind == ShapeKind::Circle)
            return {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
        float ex = half.x;
        float ey = half.y;
        if (rotated) {
            float c = std::abs(axes.x);
            float s = std::abs(axes.y);
            ex = c * half.x + s * half.y;
            ey = s * half.x + c * half.y;
        }
        return {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
    }
};

inline WorldShape makeCircle(Vec2 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Circle;
    s.center = center;
    s.radius = radius;
    return s;
}

inline WorldShape makeBox(Vec2 center, Vec2 half, float degrees) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.half = half;
    s.axes = cosSin(degrees);
    s.rotated = degrees != 0.f;
    return s;
}

}  // namespace engine::physics
