/*
 * Stands in for a drawing device: pictures get their real sizes from the asset files, glyphs get
 * computed boxes, and submit() copies the frame's quads and clips instead of drawing. Pictures and
 * glyphs are cached on first request.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Headroom.h"
#include "engine/core/Log.h"

namespace engine {

const SpriteImage& NullRenderBackend::image(std::string_view assetPath, Look /*look*/) {
    if (auto it = images_.find(assetPath); it != images_.end()) return it->second;
    SpriteImage img;
    img.page = kPicturePage;
    if (auto meta = readSpriteMeta(assetPath)) {
        img.meta = *meta;
    } else {
        Log::warn("找不到图片, 以占位图代替: {}", assetPath);
        // The placeholder is cached like a real picture, so later requests for this path return
        // above and don't warn again.
        img.placeholder = true;
        img.meta.width = img.meta.height = img.meta.frameWidth = img.meta.frameHeight = 2;
    }
    return images_.emplace(std::string(assetPath), img).first->second;
}

const SpriteImage& NullRenderBackend::white() {
    static const SpriteImage pixel = [] {
        SpriteImage img;
        img.meta.width = img.meta.height = img.meta.frameWidth = img.meta.frameHeight = 1;
        return img;
    }();
    return pixel;
}

const Glyph& NullRenderBackend::glyph(char32_t codepoint, int pixelSize) {
    const bool space = codepoint == U' ';
    // All characters but the space share one box per size, so two keys per size are enough: size
    // 30 uses 60 for a box and 61 for the space.
    auto [it, added] = glyphs_.try_emplace(pixelSize * 2 + (space ? 1 : 0));
    if (added) {
        // Full-width boxes: the layout of CJK text is the same shape as with the real font.
        const int side = space ? 0 : pixelSize;
        it->second = {kGlyphPage,
                      {},
                      {static_cast<float>(side), static_cast<float>(side)},
                      side,
                      side,
                      0,
                      pixelSize * 4 / 5,
                      space ? pixelSize / 2 : pixelSize};
    }
    return it->second;
}

FontMetrics NullRenderBackend::fontMetrics(int pixelSize) {
    // Same 4/5 ascent as the glyph boxes: size 30 gives ascent 24, descent -6 and line skip 30.
    return {pixelSize * 4 / 5, -pixelSize / 5, pixelSize};
}

void NullRenderBackend::submit(DrawList& list) {
    // Counted now, since only quads and clips are copied below.
    lastBatches_ = list.batches().size();
    // A copy to a shorter buffer would allocate just enough, and again at the next peak.
    reserveWithHeadroom(last_.quads, list.quads.size());
    reserveWithHeadroom(last_.clips, list.clips.size());
    last_.quads = list.quads;
    last_.clips = list.clips;
    ++frames_;
}

}  // namespace engine
