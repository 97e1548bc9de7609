#pragma once

#include <cstddef>

#include "engine/render/DrawList.h"

namespace engine {

// Cuts the quads from `first` on to `clip` on the CPU: an axis-aligned quad is trimmed (its texels
// with it) or dropped when nothing is left; any other shape (a piece of a radial fill) keeps the
// backend clip `clipIndex` instead. Trimmed quads need no clip of the backend, so they batch with
// their unclipped neighbours, and SDL's software renderer draws them (it showed nothing at all of a
// plain rectangle that crossed the edge of its clip).
void clipQuads(DrawList& list, size_t first, const ClipRect& clip, int clipIndex);

}  // namespace engine
