#pragma once

#include <map>
#include <string>

#include "engine/render/PathMap.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Knows picture sizes (from the files) and gives every glyph a square box, draws nothing, and keeps
// the last frame's quads and batches so tests can read what would have been drawn.
class NullRenderBackend : public RenderBackend {
public:
    static constexpr uint32_t kPicturePage = 0;
    static constexpr uint32_t kGlyphPage = 1;

    explicit NullRenderBackend(Vec2 size = {1280.f, 720.f}) : size_(size) {}

    Vec2 outputSize() const override { return size_; }
    void setOutputSize(Vec2 size) { size_ = size; }
    const SpriteImage& image(std::string_view assetPath, Look look = Look::Normal) override;
    const SpriteImage& white() override;
    const Glyph& glyph(char32_t codepoint, int pixelSize) override;
    FontMetrics fontMetrics(int pixelSize) override;
    void submit(DrawList& list) override;

    const DrawList& lastFrame() const { return last_; }
    size_t lastBatchCount() const { return lastBatches_; }
    int framesSubmitted() const { return frames_; }

private:
    Vec2 size_;
    PathMap<SpriteImage> images_;
    std::map<int, Glyph> glyphs_;
    DrawList last_;
    size_t lastBatches_ = 0;
    int frames_ = 0;
};

}  // namespace engine
