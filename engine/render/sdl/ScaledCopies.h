#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/sdl/AtlasPage.h"

namespace engine {

// Pictures kept at the size and mirroring they are drawn at, for SDL's software renderer: there a
// scaled blended blit runs a generic loop per pixel, and a mirrored one first copies, scales and turns
// the picture into new surfaces, while an unscaled blended blit between surfaces of one layout has a
// fast path of its own. A sprite drawn at the same size frame after frame is scaled once, by the
// same nearest-texel rule SDL's blit uses, and blitted unscaled after that.
class ScaledCopies {
public:
    // Pictures drawn larger than this on either side are left to SDL's scaled blit: few, and they
    // would fill the pages.
    static constexpr int kLargestSide = 256;
    static constexpr size_t kPages = 2;

    ScaledCopies(SDL_Renderer* renderer, Uint32 format);

    struct Copy {
        AtlasPage* page;
        SDL_Rect rect;
    };
    // `source`'s texels within `from`, scaled to w x h and mirrored by `flip`: the page and place of a
    // copy, made now if need be; nullopt when too large, or when no page could be made.
    std::optional<Copy> find(const AtlasPage& source, uint32_t sourceIndex, const SDL_Rect& from, int w,
                             int h, SDL_RendererFlip flip);
    // Drops every copy (the source pages were dropped).
    void clear();
    size_t size() const { return copies_.size(); }

private:
    struct Key {
        uint32_t page;
        SDL_Rect from;
        int w;
        int h;
        int flip;
        bool operator==(const Key& o) const {
            return page == o.page && from.x == o.from.x && from.y == o.from.y && from.w == o.from.w &&
                   from.h == o.from.h && w == o.w && h == o.h && flip == o.flip;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Place {
        uint32_t page;
        SDL_Rect rect;
    };
    std::optional<Place> store(const void* pixels, int w, int h);
    void scale(const SDL_Surface& texels, const SDL_Rect& from, int w, int h, SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    Uint32 format_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unordered_map<Key, Place, KeyHash> copies_;
    std::vector<uint32_t> scratch_;  // one copy being made, kLargestSide texels a row
};

}  // namespace engine
