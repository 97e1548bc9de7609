/*
 * Fits canvases to a screen and keeps one process-wide list of the enabled ones. Enabling and
 * disabling maintain that list; roots() filters and sorts it anew on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Entity.h"

namespace engine {
namespace {

// Canvases in the live scene, kept by onEnable / onDisable (destruction and world teardown both
// disable first, so nothing dangles).
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

unsigned long nextSequence = 0;

bool underAnotherCanvas(const Canvas& canvas) {
    for (Entity* e = canvas.entity().parent(); e != nullptr; e = e->parent()) {
        if (auto* c = e->getComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

CanvasFit fitCanvas(Vec2 screenPixels, Vec2 referenceSize) {
    if (screenPixels.x <= 0.f || screenPixels.y <= 0.f || referenceSize.x <= 0.f || referenceSize.y <= 0.f)
        return {1.f, referenceSize};
    // The tighter axis sets the scale and the other gains units: 2400x1080 against 1920x1080 gives
    // min(1.25, 1) = 1 and a canvas of 2400x1080.
    const float scale = std::min(screenPixels.x / referenceSize.x, screenPixels.y / referenceSize.y);
    return {scale, screenPixels / scale};
}

void Canvas::onEnable() {
    // Enabling again takes a new number, which moves the canvas above others of equal sorting
    // order.
    enableSequence_ = ++nextSequence;
    enabledCanvases().push_back(this);
}

void Canvas::onDisable() {
    std::erase(enabledCanvases(), this);
}

const std::vector<Canvas*>& Canvas::roots() {
    // Shared by all calls: the next one rewrites the list an earlier caller still refers to.
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* c : enabledCanvases()) {
        if (!underAnotherCanvas(*c)) sorted.push_back(c);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSequence_ < b->enableSequence_;
    });
    return sorted;
}

}  // namespace engine
