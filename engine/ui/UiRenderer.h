#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class RenderBackend;
class Text;

// Draws every root canvas over the world, lowest sorting order first: images, texts, the caret of
// the focused input field.
class UiRenderer : public RenderOverlay {
public:
    void draw(World& world, RenderBackend& backend, DrawList& list) override;
    // One canvas alone (tests, screenshots of a single screen).
    void drawCanvas(Canvas& canvas, RenderBackend& backend, DrawList& list);
    // The layout of the canvas drawn last, for tests that look at where things went.
    const UiLayout& lastLayout() const { return layout_; }

private:
    int clipFor(int uiClip, DrawList& list);
    void drawText(const Text& text, const UiNode& node, RenderBackend& backend, DrawList& list);

    UiLayout layout_;
    TextLayout textLayout_;
    std::vector<Canvas*> canvases_;
    std::vector<int> clipIndex_;  // UI clip -> draw list clip, for the canvas being drawn
};

}  // namespace engine
