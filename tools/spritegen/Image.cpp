/*
 * Pixel copying over Image, whose at() does no bounds check: blit therefore tests each target
 * position itself and may be given a negative offset, while upscale divides output coordinates
 * back to a source pixel.
 */
#include "tools/spritegen/Image.h"

namespace spritegen {

void blit(const Image& from, Image& to, int x, int y) {
    for (int sy = 0; sy < from.height; ++sy) {
        for (int sx = 0; sx < from.width; ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (tx >= 0 && ty >= 0 && tx < to.width && ty < to.height) to.at(tx, ty) = from.at(sx, sy);
        }
    }
}

Image upscale(const Image& from, int factor) {
    Image out(from.width * factor, from.height * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = from.at(x / factor, y / factor);
    }
    return out;
}

}  // namespace spritegen
