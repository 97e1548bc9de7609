#include "engine/render/sdl/AtlasPage.h"

#include <vector>

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps neighbours from bleeding in at fractional positions
}

AtlasPage::AtlasPage(SDL_Renderer* renderer) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    const std::vector<uint32_t> clear(static_cast<size_t>(kSize) * kSize, 0u);
    SDL_UpdateTexture(texture_, nullptr, clear.data(), kSize * 4);
}

AtlasPage::~AtlasPage() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

std::optional<Vec2> AtlasPage::insert(const SDL_Surface& rgba) {
    const int w = rgba.w + kPadding;
    const int h = rgba.h + kPadding;
    if (w > kSize || h > kSize) return std::nullopt;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) return std::nullopt;
    SDL_Rect at{shelfX_, shelfY_, rgba.w, rgba.h};
    if (SDL_UpdateTexture(texture_, &at, rgba.pixels, rgba.pitch) != 0) return std::nullopt;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return Vec2{static_cast<float>(at.x), static_cast<float>(at.y)};
}

}  // namespace engine
