#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How a reference-sized canvas fits a screen: the whole reference stays visible and the canvas
// grows along the screen's longer side, so anchored edges follow the screen's edges.
struct CanvasFit {
    float scale = 1.f;  // output pixels per canvas unit
    Vec2 size;          // the canvas in canvas units
};

CanvasFit fitCanvas(Vec2 screenPixels, Vec2 referenceSize);

// The root of one screen. Its rect is the whole screen, laid out in canvas units of a 1920x1080
// reference. Screens draw in ascending sorting order (ties: the one enabled later on top); input
// reaches the highest first. A canvas under another canvas is laid out as part of its parent.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceSize{1920.f, 1080.f};

    void onEnable() override;
    void onDisable() override;

    // Canvases that draw on their own (active, enabled, no canvas above them), lowest first.
    static const std::vector<Canvas*>& roots();
    CanvasFit fit(Vec2 screenPixels) const { return fitCanvas(screenPixels, referenceSize); }

private:
    unsigned long enableSequence_ = 0;
};

}  // namespace engine
