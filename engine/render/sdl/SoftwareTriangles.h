#pragma once

#include <array>

#include "engine/render/DrawList.h"

namespace engine {

// SDL's software triangles (SDL_triangle.c, still so in SDL 2.26 and 2.28) multiply a texel
// coordinate in the page by the triangle's doubled area in 1-bit fixed point inside a 32-bit int.
// Past 2^31 the product wraps and the triangle samples texels far from its picture: another
// picture, an empty stretch of the page, or memory outside it. Big quads (a turned ground tile is
// larger than the screen) and pictures deep in a page cross that line. Cut into a grid of pieces,
// every triangle of the quad stays well below it.
struct QuadGrid {
    static constexpr int kMaxPieces = 64;  // a side; more would be a quad hundreds of screens wide
    int pieces = 1;                        // a side
    // Cut positions from 0 to 1 along the edge from corner 0 to corner 1 (s) and to corner 3 (t).
    // They fall on whole texels where the edge spans enough of them, since SDL truncates each
    // vertex's texel coordinate and a cut between texels would shift the picture at the seam.
    std::array<float, kMaxPieces + 1> s{0.f, 1.f};
    std::array<float, kMaxPieces + 1> t{0.f, 1.f};
};

QuadGrid softwareGrid(const DrawQuad& quad);

// The quad's point at (s, t) and its texel coordinate, snapped to a whole texel when within a
// thousandth of one (interpolation leaves 99.99998 where 100 was meant, and SDL truncates).
void quadPoint(const DrawQuad& quad, float s, float t, Vec2& position, Vec2& uv);

}  // namespace engine
