#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An 8-bit colour with alpha, as the vertices carry it.
struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

Rgba toRgba(Vec3 color, float alpha = 1.f);

// A clip rectangle in output pixels, y up from the bottom-left corner.
struct ClipRect {
    float x0 = 0.f;
    float y0 = 0.f;
    float x1 = 0.f;
    float y1 = 0.f;
    bool operator==(const ClipRect&) const = default;
};

// One textured quad in output pixels (y up). Corners run bottom-left, bottom-right, top-right,
// top-left; uv are texel coordinates in the page.
struct DrawQuad {
    uint32_t page = 0;
    int clip = -1;  // index into DrawList::clips, -1 for none
    Vec2 corner[4];
    Vec2 uv[4];
    Rgba color;
};

// A run of quads that the backend submits in one call: same page, same clip.
struct DrawBatch {
    uint32_t page = 0;
    int clip = -1;
    size_t first = 0;
    size_t count = 0;
};

// Everything one frame draws, in drawing order. Reused across frames so a steady frame allocates
// nothing.
class DrawList {
public:
    std::vector<DrawQuad> quads;
    std::vector<ClipRect> clips;
    Rgba clearColor{0, 0, 0, 255};

    void clear();
    // An axis-aligned quad from the texel rectangle (u0, v0)-(u1, v1) onto (x0, y0)-(x1, y1).
    void addRect(uint32_t page, Vec2 p0, Vec2 p1, Vec2 t0, Vec2 t1, Rgba color, int clip = -1);
    int pushClip(ClipRect rect);
    // Consecutive quads sharing page and clip, in order.
    const std::vector<DrawBatch>& batches();

private:
    std::vector<DrawBatch> batches_;
};

}  // namespace engine
