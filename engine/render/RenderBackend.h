#pragma once

#include <memory>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteMeta.h"

namespace engine {

// Variants of a picture kept side by side in the pages: the grey look of locked items and the
// white silhouette that hit flashes and the frozen mask tint.
enum class Look : uint8_t { Normal, Grey, White };

// A picture placed in a texture page.
struct SpriteImage {
    uint32_t page = 0;
    Vec2 origin;  // texel of the picture's top-left corner in the page
    SpriteMeta meta;
    bool placeholder = false;  // the asset is missing: a checker stands in

    // Texel rectangle of one frame of the strip (frames wrap).
    void frameRect(int frame, Vec2& t0, Vec2& t1) const;
};

// One rasterised glyph of the CJK font at one pixel size.
struct Glyph {
    uint32_t page = 0;
    Vec2 origin;
    Vec2 texel;  // extent in the page; equals the size but for the stand-in box of a missing glyph
    int width = 0;
    int height = 0;
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top edge
    int advance = 0;  // pen movement
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;  // negative, below the baseline
    int lineSkip = 0;
};

// The drawing device. The SDL backend packs pictures and glyphs into texture pages and submits
// batches; the null backend only knows sizes, so headless runs and tests lay out the same way.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Output size in pixels.
    virtual Vec2 outputSize() const = 0;
    // Never fails: a missing picture is logged once and comes back as a placeholder. The reference stays
    // good while the backend keeps its textures (the world's drawing holds it through a frame).
    virtual const SpriteImage& image(std::string_view assetPath, Look look = Look::Normal) = 0;
    // A single opaque white texel, for plain rectangles.
    virtual const SpriteImage& white() = 0;
    virtual const Glyph& glyph(char32_t codepoint, int pixelSize) = 0;
    virtual FontMetrics fontMetrics(int pixelSize) = 0;
    // Draws the frame and shows it.
    virtual void submit(DrawList& list) = 0;

    static RenderBackend& active();
    // Installs a backend; nullptr restores the null backend.
    static void setActive(std::unique_ptr<RenderBackend> backend);
};

}  // namespace engine
