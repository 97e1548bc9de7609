#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Image.h"

namespace engine {

// The quads of an image over `rect` (output pixels, y up), unclipped: stretched, nine-sliced (`borderScale`
// output pixels per texel of border) or filled; a radial fill is cut into triangles at the rect's
// corners, each sent as a quad with its last corner doubled.
void addImageQuads(DrawList& list, const Image& image, const SpriteImage& picture, const ClipRect& rect,
                   float borderScale, Rgba color);

}  // namespace engine
