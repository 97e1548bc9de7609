/*
 * Lays sprites out in rows, in the order of their names, on one image with a checkered backdrop. A
 * first pass loads and enlarges each strip and gives it a position. The sheet's size is known only
 * after that, so the pasting is a second pass.
 */
#include "tools/spritegen/ContactSheet.h"

#include <algorithm>

#include "tools/spritegen/SpriteOutput.h"

namespace spritegen {
namespace {

constexpr int kGap = 8;

Image backdrop(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            image.at(x, y) = light ? Rgba{46, 44, 58, 255} : Rgba{38, 36, 48, 255};
        }
    }
    return image;
}

// Alpha-blends so transparent pixels show the backdrop.
void paste(const Image& from, Image& to, int x, int y) {
    for (int sy = 0; sy < from.height; ++sy) {
        for (int sx = 0; sx < from.width; ++sx) {
            const Rgba& s = from.at(sx, sy);
            if (s.a == 0 || x + sx >= to.width || y + sy >= to.height) continue;
            Rgba& d = to.at(x + sx, y + sy);
            const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>((a * s.a + b * (255 - s.a)) / 255);
            };
            d = Rgba{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
        }
    }
}

}  // namespace

Image contactSheet(const SpriteTree& tree, const std::vector<std::string>& names, int zoom, int sheetWidth) {
    struct Placed {
        Image image;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0, width = kGap;
    for (const std::string& name : names) {
        Image image = upscale(stripOf(tree.load(name)), zoom);
        // The first test keeps an image wider than the sheet from leaving an empty row above it.
        // With sheetWidth 100 and images 40 wide, two go at x = 8 and 56, and the third wraps
        // because 104 + 40 is over 100.
        if (x > kGap && x + image.width > sheetWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        width = std::max(width, x + image.width + kGap);
        rowHeight = std::max(rowHeight, image.height);
        placed.push_back(Placed{std::move(image), x, y});
        // The local image has been moved from, so its width is read from the stored one.
        x += placed.back().image.width + kGap;
    }
    Image sheet = backdrop(width, y + rowHeight + kGap);
    for (const Placed& p : placed)
        paste(p.image, sheet, p.x, p.y);
    return sheet;
}

}  // namespace spritegen
