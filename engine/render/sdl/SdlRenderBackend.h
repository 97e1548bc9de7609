#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PathMap.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/sdl/AtlasPage.h"
#include "engine/render/sdl/ScaledCopies.h"

namespace engine {

// Draws through an SDL_Renderer (hardware, or the software renderer off-screen): pictures and
// glyphs are packed into atlas pages, each batch of the draw list is one SDL_RenderGeometry call
// (on the software renderer, upright quads are blits instead: much cheaper there, and unscaled
// blits of copies kept at the drawn size cheaper still, see ScaledCopies.h; big triangles are cut into
// pieces its integer arithmetic can take, see SoftwareTriangles.h).
// The renderer belongs to the window that made it.
class SdlRenderBackend : public RenderBackend {
public:
    // `fontFile` is the CJK font; when it cannot be opened, glyphs draw as boxes.
    SdlRenderBackend(SDL_Renderer* renderer, std::string fontFile);
    ~SdlRenderBackend() override;

    Vec2 outputSize() const override;
    const SpriteImage& image(std::string_view assetPath, Look look = Look::Normal) override;
    const SpriteImage& white() override { return white_; }
    const Glyph& glyph(char32_t codepoint, int pixelSize) override;
    FontMetrics fontMetrics(int pixelSize) override;
    void submit(DrawList& list) override;

    // The device lost its textures (a phone's graphics context, a desktop driver reset): drops the
    // pages and every cached picture and glyph; they load again as they are next drawn.
    void reloadTextures();

    // The next submitted frame is also written to this PNG file (before it is shown).
    void requestScreenshot(std::string path) { screenshot_ = std::move(path); }
    // The last screenshot's outcome: empty on success, else the reason.
    const std::string& screenshotError() const { return screenshotError_; }

private:
    std::optional<std::pair<uint32_t, Vec2>> place(SDL_Surface& rgba);
    void placeBuiltIns();  // the white texel and the placeholder
    SpriteImage load(std::string_view assetPath, Look look);
    TTF_Font* font(int pixelSize);
    void saveScreenshot();
    void setClip(const DrawList& list, int clip, float outputHeight);
    void drawGeometry(SDL_Texture* page, const DrawList& list, size_t first, size_t count,
                      float outputHeight);
    // An upright quad as one blit (of a scaled copy, or scaled and mirrored by SDL); false when the
    // quad is turned.
    bool drawAsCopy(uint32_t page, const DrawQuad& quad, float outputHeight);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Uint32 pageFormat_ = SDL_PIXELFORMAT_RGBA32;  // the layout of the software renderer's target
    Vec2 outputSize_;                             // of the frame being submitted
    std::string fontFile_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unique_ptr<ScaledCopies> copies_;  // software renderer only
    // One cache per look, so a lookup by path allocates nothing.
    PathMap<SpriteImage> images_[3];
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    SpriteImage white_;
    SpriteImage placeholder_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::string screenshot_;
    std::string screenshotError_;
};

}  // namespace engine
