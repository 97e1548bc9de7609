#include "engine/render/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half of 2^31: a margin for SDL's own rounding and for cuts moved to whole texels.
constexpr double kProductLimit = 1073741824.0;

int piecesNeeded(const DrawQuad& q) {
    double texel = 1.0;
    for (const Vec2& uv : q.uv) {
        texel = std::max(
            {texel, std::abs(static_cast<double>(uv.x)) + 1.0, std::abs(static_cast<double>(uv.y)) + 1.0});
    }
    // The quad goes as the triangles (0, 1, 2) and (0, 2, 3): the larger one sets the pieces.
    auto doubledArea = [&](int a, int b, int c) {
        const Vec2 ab = q.corner[b] - q.corner[a];
        const Vec2 ac = q.corner[c] - q.corner[a];
        return std::abs(static_cast<double>(ab.x) * ac.y - static_cast<double>(ab.y) * ac.x);
    };
    // SDL counts positions in half pixels: its doubled area is four times the one in pixels.
    const double area = 4.0 * std::max(doubledArea(0, 1, 2), doubledArea(0, 2, 3));
    // n pieces a side divide every triangle's area by n * n.
    const double pieces = std::ceil(std::sqrt(area * texel / kProductLimit));
    return std::clamp(static_cast<int>(pieces), 1, QuadGrid::kMaxPieces);
}

// Cuts along an edge whose texel coordinate moves by `delta`: even, or on whole texels from the
// edge's start when it spans at least a texel a piece.
void cutEdge(Vec2 delta, int pieces, std::array<float, QuadGrid::kMaxPieces + 1>& cuts) {
    const float texels = std::max(std::abs(delta.x), std::abs(delta.y));
    const bool whole = texels >= static_cast<float>(pieces);
    for (int i = 0; i <= pieces; ++i) {
        const float even = static_cast<float>(i) / static_cast<float>(pieces);
        cuts[static_cast<size_t>(i)] = whole ? std::round(even * texels) / texels : even;
    }
}

float snapToTexel(float v) {
    const float whole = std::round(v);
    return std::abs(v - whole) < 1e-3f ? whole : v;
}

}  // namespace

QuadGrid softwareGrid(const DrawQuad& q) {
    QuadGrid grid;
    grid.pieces = piecesNeeded(q);
    if (grid.pieces == 1) return grid;
    cutEdge(q.uv[1] - q.uv[0], grid.pieces, grid.s);
    cutEdge(q.uv[3] - q.uv[0], grid.pieces, grid.t);
    return grid;
}

void quadPoint(const DrawQuad& q, float s, float t, Vec2& position, Vec2& uv) {
    position = lerp(lerp(q.corner[0], q.corner[1], s), lerp(q.corner[3], q.corner[2], s), t);
    const Vec2 texel = lerp(lerp(q.uv[0], q.uv[1], s), lerp(q.uv[3], q.uv[2], s), t);
    uv = {snapToTexel(texel.x), snapToTexel(texel.y)};
}

}  // namespace engine
