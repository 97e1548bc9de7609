/*
 * Looks up a picture already scaled and mirrored for drawing, or makes it on a miss: find checks
 * its arguments and the map, scale writes the texels to scratch_, store puts them on a page, and
 * the place is then remembered. The map holds page indices and rectangles, so map and pages have
 * to be emptied together, as clear does.
 */
#include "engine/render/sdl/ScaledCopies.h"

#include <cstring>

namespace engine {
namespace {
// Room for the copies of a few thousand sprite frames before the pages are started afresh.
constexpr size_t kExpectedCopies = 4096;
}  // namespace

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.page;
    for (int v : {k.from.x, k.from.y, k.from.w, k.from.h, k.w, k.h, k.flip})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    // Folds the high bits into the low ones, which a table may use alone to pick a bucket.
    return static_cast<size_t>(h ^ (h >> 29));
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer), format_(format), scratch_(static_cast<size_t>(kLargestSide) * kLargestSide) {
    copies_.reserve(kExpectedCopies);
}

void ScaledCopies::clear() {
    copies_.clear();
    for (auto& page : pages_)
        page->empty();
}

void ScaledCopies::scale(const SDL_Surface& texels, const SDL_Rect& from, int w, int h,
                         SDL_RendererFlip flip) {
    // SDL's nearest-texel stepping (16.16 fixed point, starting half a step in), so the copy holds the
    // very texels its scaled blit would pick.
    const int64_t stepX = (static_cast<int64_t>(from.w) << 16) / w;
    // Shrinking 4 texels to 2 gives a step of 2.0 and a start of 1.0, so texels 1 and 3 are read;
    // stretching 2 to 4 reads 0, 0, 1, 1. The last position stays below the source size.
    const int64_t stepY = (static_cast<int64_t>(from.h) << 16) / h;
    for (int y = 0; y < h; ++y) {
        const int sy = from.y + static_cast<int>((stepY / 2 + y * stepY) >> 16);
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texels.pixels) + sy * texels.pitch);
        const int outY = (flip & SDL_FLIP_VERTICAL) ? h - 1 - y : y;
        // Rows are packed w texels apart, matching the pitch that store passes on.
        uint32_t* out = scratch_.data() + static_cast<size_t>(outY) * w;
        for (int x = 0; x < w; ++x) {
            const int sx = from.x + static_cast<int>((stepX / 2 + x * stepX) >> 16);
            out[(flip & SDL_FLIP_HORIZONTAL) ? w - 1 - x : x] = row[sx];
        }
    }
}

std::optional<ScaledCopies::Place> ScaledCopies::store(const void* pixels, int w, int h) {
    const int pitch = w * 4;
    for (uint32_t i = 0; i < pages_.size(); ++i) {
        if (auto at = pages_[i]->insert(pixels, pitch, w, h))
            return Place{i, {static_cast<int>(at->x), static_cast<int>(at->y), w, h}};
    }
    if (pages_.size() == kPages) {
        // Full (the camera zoomed through many sizes): start afresh with what is drawn from now on.
        clear();
        if (auto at = pages_[0]->insert(pixels, pitch, w, h))
            return Place{0, {static_cast<int>(at->x), static_cast<int>(at->y), w, h}};
        return std::nullopt;
    }
    // No texels are kept, as copies are blitted and not scaled again.
    auto page = std::make_unique<AtlasPage>(renderer_, format_, false);
    if (!page->valid()) return std::nullopt;
    auto at = page->insert(pixels, pitch, w, h);
    pages_.push_back(std::move(page));
    if (!at) return std::nullopt;
    return Place{static_cast<uint32_t>(pages_.size() - 1),
                 {static_cast<int>(at->x), static_cast<int>(at->y), w, h}};
}

std::optional<ScaledCopies::Copy> ScaledCopies::find(const AtlasPage& source, uint32_t sourceIndex,
                                                     const SDL_Rect& from, int w, int h,
                                                     SDL_RendererFlip flip) {
    const SDL_Surface* texels = source.texels();
    // Zero sizes must stop here since scale divides by them, and larger ones would overrun
    // scratch_.
    if (texels == nullptr || w > kLargestSide || h > kLargestSide || w <= 0 || h <= 0) return std::nullopt;
    const Key key{sourceIndex, from, w, h, static_cast<int>(flip)};
    if (auto it = copies_.find(key); it != copies_.end())
        return Copy{pages_[it->second.page].get(), it->second.rect};
    scale(*texels, from, w, h, flip);
    const auto place = store(scratch_.data(), w, h);
    if (!place) return std::nullopt;
    // Entered after store, which may have cleared the map to make room; an entry made earlier
    // would be lost.
    copies_.emplace(key, *place);
    return Copy{pages_[place->page].get(), place->rect};
}

}  // namespace engine
