#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// One texture of the atlas, filled shelf by shelf: pictures and glyphs share pages so that a frame
// of thousands of sprites is a handful of draw calls.
class AtlasPage {
public:
    static constexpr int kSize = 2048;

    explicit AtlasPage(SDL_Renderer* renderer);
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    bool valid() const { return texture_ != nullptr; }
    SDL_Texture* texture() const { return texture_; }
    // Copies RGBA32 pixels in; the top-left texel of the copy, or nullopt when the page is full.
    std::optional<Vec2> insert(const SDL_Surface& rgba);

private:
    SDL_Texture* texture_ = nullptr;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace engine
