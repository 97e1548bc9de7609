#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SystemFont.h"

namespace engine::testing {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// A screen in memory: SDL's software renderer drawing into a surface, installed as the active
// backend with the CJK font, so tests look at the very pixels the game would show. Needs no display
// (the off-screen video driver is asked for in case anything opens video).
class SoftwareScreen {
public:
    SoftwareScreen(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            font_ = findCjkFont();
            RenderBackend::setActive(std::make_unique<SdlRenderBackend>(renderer_, font_));
        }
    }
    ~SoftwareScreen() {
        RenderBackend::setActive(nullptr);  // the backend goes before its renderer
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
        TTF_Quit();
        IMG_Quit();
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    const std::string& font() const { return font_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Row 0 is the top of the screen.
    Pixel at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels other than `background` in the box of `halfSize` pixels around (cx, cy), clipped to the screen.
    int drawnAround(int cx, int cy, int halfSize, Pixel background) const {
        int drawn = 0;
        for (int y = std::max(0, cy - halfSize); y < std::min(height(), cy + halfSize); ++y)
            for (int x = std::max(0, cx - halfSize); x < std::min(width(), cx + halfSize); ++x)
                drawn += at(x, y) == background ? 0 : 1;
        return drawn;
    }
    // Pixels in the colour the engine draws for a picture or a glyph it could not find.
    int missingPixels() const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                n += at(x, y) == kMissing;
        return n;
    }
    static constexpr Pixel kMissing{255, 0, 255, 255};
    bool save(const std::string& path) const { return IMG_SavePNG(surface_, path.c_str()) == 0; }
    // Saves the picture in `dir` as NAME_WxH.png, the folder made if need be.
    bool saveSized(const std::filesystem::path& dir, const std::string& name) const {
        std::filesystem::create_directories(dir);
        return save((dir / (name + "_" + std::to_string(width()) + "x" + std::to_string(height()) + ".png"))
                        .string());
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string font_;
};

}  // namespace engine::testing
