/*
 * Packs pictures into one square texture and sets the tint it is drawn with. The constructor
 * uploads a fully transparent page, insert then advances a cursor along shelves, and empty sends
 * that cursor back to the corner. With keepTexels, each insert also writes the same rows to a
 * surface in memory.
 */
#include "engine/render/sdl/AtlasPage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps neighbours from bleeding in at fractional positions
}

AtlasPage::AtlasPage(SDL_Renderer* renderer, Uint32 format, bool keepTexels)
    : format_(format), keepTexels_(keepTexels) {
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    const std::vector<uint32_t> clear(static_cast<size_t>(kSize) * kSize, 0u);
    SDL_UpdateTexture(texture_, nullptr, clear.data(), kSize * 4);
    if (keepTexels_) texels_.reset(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format));
}

AtlasPage::~AtlasPage() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

std::optional<Vec2> AtlasPage::insert(const void* pixels, int pitch, int width, int height) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    if (w > kSize || h > kSize) return std::nullopt;
    // A new shelf starts below the tallest picture of the last one. With the cursor at 2000, a
    // picture 60 wide needs 61 texels, passes 2048 and moves down.
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) return std::nullopt;
    SDL_Rect at{shelfX_, shelfY_, width, height};
    if (SDL_UpdateTexture(texture_, &at, pixels, pitch) != 0) return std::nullopt;
    if (texels_) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(static_cast<uint8_t*>(texels_->pixels) + (at.y + y) * texels_->pitch + at.x * 4,
                        static_cast<const uint8_t*>(pixels) + y * pitch, static_cast<size_t>(width) * 4);
        }
    }
    // The cursor moves on only after a successful upload, so a failed one leaves the place free.
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return Vec2{static_cast<float>(at.x), static_cast<float>(at.y)};
}

void AtlasPage::modulate(Rgba color) {
    if (color == modulation_) return;
    SDL_SetTextureColorMod(texture_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture_, color.a);
    modulation_ = color;
}

// Places handed out earlier get overwritten by later inserts, so their holder must forget them
// too.
void AtlasPage::empty() {
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace engine
