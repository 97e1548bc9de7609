/*
 * Trims the tail of a draw list to a clip rectangle, moving the texture coordinates along with the
 * corners. The list is compacted in place: the write index never passes the read index, quads with
 * nothing left are skipped, and the leftover end is cut off.
 */
#include "engine/ui/QuadClip.h"

#include <algorithm>

#include "engine/ui/TexelSpan.h"

namespace engine {
namespace {

// The corner order DrawList::addRect writes: bottom-left, bottom-right, top-right, top-left.
bool axisAligned(const DrawQuad& q) {
    // The strict comparisons also turn down flipped and zero-size quads, so the divisions by width
    // and height in clipQuads() can't divide by zero.
    return q.corner[0].y == q.corner[1].y && q.corner[1].x == q.corner[2].x &&
           q.corner[2].y == q.corner[3].y && q.corner[3].x == q.corner[0].x &&
           q.corner[0].x < q.corner[1].x && q.corner[0].y < q.corner[3].y;
}

float along(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

void clipQuads(DrawList& list, size_t first, const ClipRect& clip, int clipIndex) {
    size_t kept = first;
    for (size_t i = first; i < list.quads.size(); ++i) {
        DrawQuad q = list.quads[i];
        if (!axisAligned(q)) {
            q.clip = clipIndex;
            list.quads[kept++] = q;
            continue;
        }
        const Vec2 p0 = q.corner[0];
        const Vec2 p1 = q.corner[2];
        const float x0 = std::max(p0.x, clip.x0);
        const float y0 = std::max(p0.y, clip.y0);
        const float x1 = std::min(p1.x, clip.x1);
        const float y1 = std::min(p1.y, clip.y1);
        if (x0 >= x1 || y0 >= y1) continue;
        // Shares of the quad's own width and height. A quad from x 0 to 100 clipped at 25 has tx0
        // = 0.25, so if u runs from 0 to 40 it now starts at 10.
        const float tx0 = (x0 - p0.x) / (p1.x - p0.x);
        const float tx1 = (x1 - p0.x) / (p1.x - p0.x);
        const float ty0 = (y0 - p0.y) / (p1.y - p0.y);
        const float ty1 = (y1 - p0.y) / (p1.y - p0.y);
        float u0 = along(q.uv[0].x, q.uv[1].x, tx0);
        float u1 = along(q.uv[0].x, q.uv[1].x, tx1);
        float v0 = along(q.uv[0].y, q.uv[3].y, ty0);
        float v1 = along(q.uv[0].y, q.uv[3].y, ty1);
        keepWholeTexel(u0, u1);
        keepWholeTexel(v0, v1);
        q.corner[0] = {x0, y0};
        q.corner[1] = {x1, y0};
        q.corner[2] = {x1, y1};
        q.corner[3] = {x0, y1};
        q.uv[0] = {u0, v0};
        q.uv[1] = {u1, v0};
        q.uv[2] = {u1, v1};
        q.uv[3] = {u0, v1};
        q.clip = -1;
        list.quads[kept++] = q;
    }
    list.quads.resize(kept);
}

}  // namespace engine
