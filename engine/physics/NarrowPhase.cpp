#include "engine/physics/NarrowPhase.h"

#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float signOf(float v) {
    return v < 0.f ? -1.f : 1.f;
}

// A direction for coincident centres: spread by the pair so that a stack of bodies dropped on one
// point fans out instead of all leaving the same way.
Vec2 fallbackNormal(uint32_t tieBreak) {
    float turn = static_cast<float>(tieBreak % 4096u) * 0.6180339887f;
    float angle = (turn - std::floor(turn)) * 2.f * kPi;
    return {std::cos(angle), std::sin(angle)};
}

Manifold circleCircle(const WorldShape& a, const WorldShape& b, uint32_t tieBreak) {
    Vec2 d = b.center - a.center;
    float dist2 = d.sqrLength();
    float reach = a.radius + b.radius;
    Manifold m;
    if (dist2 > 1e-12f) {
        float dist = std::sqrt(dist2);
        m.normal = d / dist;
        m.depth = reach - dist;
    } else {
        m.normal = fallbackNormal(tieBreak);
        m.depth = reach;
    }
    return m;
}

// Normal from the circle towards the box.
Manifold circleBox(const WorldShape& circle, const WorldShape& box, uint32_t tieBreak) {
    Vec2 p = circle.center - box.center;
    if (box.rotated) p = unrotate(p, box.axes);
    Vec2 h = box.half;
    Manifold m;
    Vec2 outward;  // in box space, from the box towards the circle
    if (std::abs(p.x) <= h.x && std::abs(p.y) <= h.y) {
        float dx = h.x - std::abs(p.x);
        float dy = h.y - std::abs(p.y);
        if (dx == dy && p.x == 0.f && p.y == 0.f) {
            outward = fallbackNormal(tieBreak);
            m.depth = std::min(h.x, h.y) + circle.radius;
        } else if (dx <= dy) {
            outward = {signOf(p.x), 0.f};
            m.depth = dx + circle.radius;
        } else {
            outward = {0.f, signOf(p.y)};
            m.depth = dy + circle.radius;
        }
    } else {
        Vec2 q{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y)};
        Vec2 v = p - q;
        float dist = v.length();
        outward = v / dist;  // dist > 0: p is outside the box
        m.depth = circle.radius - dist;
    }
    if (box.rotated) outward = rotate(outward, box.axes);
    m.normal = neg(outward);
    return m;
}

Manifold boxBoxAligned(const WorldShape& a, const WorldShape& b) {
    return alignedBoxes(b.center - a.center, a.half + b.half);
}

float projectedRadius(const WorldShape& box, Vec2 axis) {
    Vec2 u = box.axes;
    Vec2 v = perp(box.axes);
    return box.half.x * std::abs(dot(u, axis)) + box.half.y * std::abs(dot(v, axis));
}

Manifold boxBox(const WorldShape& a, const WorldShape& b) {
    if (!a.rotated && !b.rotated) return boxBoxAligned(a, b);
    Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {a.axes, perp(a.axes), b.axes, perp(b.axes)};
    Manifold best;
    best.depth = kInfinity;
    for (int i = 0; i < 4; ++i) {
        Vec2 n = axes[i];
        float dist = dot(d, n);
        float overlap = projectedRadius(a, n) + projectedRadius(b, n) - std::abs(dist);
        // The first shape's axes win near-ties, so that a resting pair keeps one normal.
        float bias = i < 2 ? 0.f : 1e-5f;
        if (overlap + bias < best.depth) {
            best.depth = overlap;
            best.normal = dist < 0.f ? neg(n) : n;
        }
    }
    return best;
}

// Ray from p along w (box space, box at the origin with half extents h) against the box grown by r:
// four flat edges and four corner circles; the earliest entry at t >= 0, with its outward normal.
bool rayRoundedBox(Vec2 p, Vec2 w, Vec2 h, float r, float& tHit, Vec2& normal) {
    float best = kInfinity;
    Vec2 bestNormal;
    // Flat edges x = +-(h.x + r) with |y| <= h.y, and y = +-(h.y + r) with |x| <= h.x.
    for (int axis = 0; axis < 2; ++axis) {
        float pa = axis == 0 ? p.x : p.y;
        float wa = axis == 0 ? w.x : w.y;
        float pb = axis == 0 ? p.y : p.x;
        float wb = axis == 0 ? w.y : w.x;
        float ha = axis == 0 ? h.x : h.y;
        float hb = axis == 0 ? h.y : h.x;
        if (wa == 0.f) continue;
        float side = wa > 0.f ? -1.f : 1.f;  // the face the ray can enter through
        float t = (side * (ha + r) - pa) / wa;
        if (t < 0.f || t >= best) continue;
        float along = pb + wb * t;
        if (std::abs(along) > hb) continue;
        best = t;
        bestNormal = axis == 0 ? Vec2{side, 0.f} : Vec2{0.f, side};
    }
    for (int i = 0; i < 4; ++i) {
        Vec2 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y};
        Vec2 f = p - corner;
        float b = dot(f, w);
        float c = dot(f, f) - r * r;
        float disc = b * b - c;
        if (b > 0.f || disc < 0.f) continue;  // moving away, or passing by
        float t = -b - std::sqrt(disc);
        if (t < 0.f || t >= best) continue;
        Vec2 at = p + w * t;
        // Only the quarter of the corner circle that lies outside both flat edges belongs to the
        // rounded box.
        if (std::abs(at.x) < h.x || std::abs(at.y) < h.y) continue;
        best = t;
        bestNormal = (at - corner) / r;
    }
    if (best == kInfinity) return false;
    tHit = best;
    normal = bestNormal;
    return true;
}

bool castAgainstCircle(Vec2 o, float r, Vec2 u, float maxDistance, const WorldShape& target,
                       CastResult& out) {
    float reach = target.radius + r;
    Vec2 f = o - target.center;
    float c = dot(f, f) - reach * reach;
    if (c <= 0.f) {
        out.distance = 0.f;
        out.normal = u.sqrLength() > 0.f ? neg(u) : f.normalized();
        out.point = target.center + f.normalized() * target.radius;
        return true;
    }
    float b = dot(f, u);
    float disc = b * b - c;
    if (b >= 0.f || disc < 0.f) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    Vec2 at = o + u * t;
    out.distance = t;
    out.normal = (at - target.center) / reach;
    out.point = target.center + out.normal * target.radius;
    return true;
}

bool castAgainstBox(Vec2 o, float r, Vec2 u, float maxDistance, const WorldShape& box, CastResult& out) {
    Vec2 p = o - box.center;
    Vec2 w = u;
    if (box.rotated) {
        p = unrotate(p, box.axes);
        w = unrotate(u, box.axes);
    }
    Vec2 h = box.half;
    Vec2 q{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y)};
    if ((p - q).sqrLength() <= r * r) {
        out.distance = 0.f;
        Vec2 away = (p - q).normalized();
        out.normal = u.sqrLength() > 0.f ? neg(u) : (box.rotated ? rotate(away, box.axes) : away);
        out.point = box.center + (box.rotated ? rotate(q, box.axes) : q);
        return true;
    }
    if (w.sqrLength() == 0.f) return false;
    float t;
    Vec2 n;
    if (!rayRoundedBox(p, w, h, r, t, n) || t > maxDistance) return false;
    Vec2 at = p + w * t - n * r;  // on the box's surface
    out.distance = t;
    out.normal = box.rotated ? rotate(n, box.axes) : n;
    out.point = box.center + (box.rotated ? rotate(at, box.axes) : at);
    return true;
}

bool sweptBoxBox(const WorldShape& a, Vec2 m, const WorldShape& b) {
    Vec2 axes[5] = {a.axes, perp(a.axes), b.axes, perp(b.axes), {}};
    int count = 4;
    float len2 = m.sqrLength();
    if (len2 > 0.f) axes[count++] = perp(m) / std::sqrt(len2);
    Vec2 d = b.center - a.center;
    for (int i = 0; i < count; ++i) {
        Vec2 n = axes[i];
        float ra = projectedRadius(a, n);
        float rb = projectedRadius(b, n);
        float dm = dot(m, n);
        float lo = -ra + std::min(0.f, dm);  // the swept box's interval, relative to a's start centre
        float hi = ra + std::max(0.f, dm);
        float c = dot(d, n);
        if (c + rb < lo || c - rb > hi) return false;
    }
    return true;
}

}  // namespace

Manifold collide(const WorldShape& a, const WorldShape& b, uint32_t tieBreak) {
    if (a.kind == ShapeKind::Circle) {
        return b.kind == ShapeKind::Circle ? circleCircle(a, b, tieBreak) : circleBox(a, b, tieBreak);
    }
    if (b.kind == ShapeKind::Circle) {
        Manifold m = circleBox(b, a, tieBreak);
        m.normal = neg(m.normal);
        return m;
    }
    return boxBox(a, b);
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    return collide(a, b, 0).depth >= 0.f;
}

bool sweptOverlaps(const WorldShape& a, Vec2 motion, const WorldShape& b) {
    float len2 = motion.sqrLength();
    if (len2 == 0.f) return overlaps(a, b);
    float len = std::sqrt(len2);
    Vec2 u = motion / len;
    CastResult unused;
    if (a.kind == ShapeKind::Circle) return castCircle(a.center, a.radius, u, len, b, unused);
    if (b.kind == ShapeKind::Circle) return castCircle(b.center, b.radius, neg(u), len, a, unused);
    return sweptBoxBox(a, motion, b);
}

bool castCircle(Vec2 origin, float radius, Vec2 direction, float maxDistance, const WorldShape& target,
                CastResult& out) {
    if (target.kind == ShapeKind::Circle)
        return castAgainstCircle(origin, radius, direction, maxDistance, target, out);
    return castAgainstBox(origin, radius, direction, maxDistance, target, out);
}

}  // namespace engine::physics
