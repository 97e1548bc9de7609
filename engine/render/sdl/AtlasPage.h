#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// One texture of the atlas, filled shelf by shelf: pictures and glyphs share pages so that a frame
// of thousands of sprites is a handful of draw calls.
class AtlasPage {
public:
    static constexpr int kSize = 2048;

    // `format`: a 32-bit format with alpha. `keepTexels`: a copy of the texels stays readable in
    // memory (the software renderer makes its scaled copies from it).
    AtlasPage(SDL_Renderer* renderer, Uint32 format, bool keepTexels);
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    bool valid() const { return texture_ != nullptr && (!keepTexels_ || texels_ != nullptr); }
    SDL_Texture* texture() const { return texture_; }
    Uint32 format() const { return format_; }
    // What was copied in, when kept; null otherwise.
    const SDL_Surface* texels() const { return texels_.get(); }
    // Copies pixels in the page's format in; the top-left texel of the copy, or nullopt when the page
    // is full.
    std::optional<Vec2> insert(const SDL_Surface& pixels) {
        return insert(pixels.pixels, pixels.pitch, pixels.w, pixels.h);
    }
    std::optional<Vec2> insert(const void* pixels, int pitch, int w, int h);
    // Forgets everything copied in (the texels stay until overwritten).
    void empty();
    // Sets the colour and alpha the texture is drawn with, unless they are already set.
    void modulate(Rgba color);

private:
    SDL_Texture* texture_ = nullptr;
    Uint32 format_;
    bool keepTexels_;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> texels_{nullptr, SDL_FreeSurface};
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    Rgba modulation_;
};

}  // namespace engine
