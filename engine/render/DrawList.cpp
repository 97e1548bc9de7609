/*
 * Builds the frame's draw data: callers append quads and clip rectangles, and batches() then
 * groups the quads into runs that can share one draw call. The order of appending is the drawing
 * order throughout.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

Rgba toRgba(Vec3 color, float alpha) {
    // Clamped first, so values outside 0..1 can't wrap in the byte; adding 0.5 rounds instead of
    // truncating: 0.5 gives 127.5 + 0.5 = 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {channel(color.x), channel(color.y), channel(color.z), channel(alpha)};
}

void DrawList::clear() {
    quads.clear();
    clips.clear();
    batches_.clear();
}

void DrawList::addRect(uint32_t page, Vec2 p0, Vec2 p1, Vec2 t0, Vec2 t1, Rgba color, int clip) {
    DrawQuad& q = quads.emplace_back();
    q.page = page;
    q.clip = clip;
    q.corner[0] = {p0.x, p0.y};
    q.corner[1] = {p1.x, p0.y};
    q.corner[2] = {p1.x, p1.y};
    q.corner[3] = {p0.x, p1.y};
    // Texel rows run downwards, output rows upwards: the bottom edge samples t1.y.
    q.uv[0] = {t0.x, t1.y};
    q.uv[1] = {t1.x, t1.y};
    q.uv[2] = {t1.x, t0.y};
    q.uv[3] = {t0.x, t0.y};
    q.color = color;
}

int DrawList::pushClip(ClipRect rect) {
    clips.push_back(rect);
    return static_cast<int>(clips.size()) - 1;
}

const std::vector<DrawBatch>& DrawList::batches() {
    batches_.clear();
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        // Only neighbours merge, because reordering would change what covers what: pages 0, 0, 1,
        // 0 give three batches.
        if (!batches_.empty() && batches_.back().page == q.page && batches_.back().clip == q.clip) {
            ++batches_.back().count;
        } else {
            batches_.push_back({q.page, q.clip, i, 1});
        }
    }
    return batches_;
}

}  // namespace engine
