/*
 * Runs one frame: the list is emptied, the world's quads go in first, the overlays append theirs
 * on top, and the backend receives the result. Overlays are held as plain pointers, so each must
 * be removed before it is destroyed.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"

namespace engine {

void FrameRenderer::addOverlay(RenderOverlay* overlay) {
    if (overlay != nullptr && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void FrameRenderer::removeOverlay(RenderOverlay* overlay) {
    std::erase(overlays_, overlay);
}

void FrameRenderer::render(World& world, RenderBackend& backend) {
    if (!drawing_) return;
    list_.clear();
    list_.clearColor = Rgba{0, 0, 0, 255};  // no camera: black behind the screens
    world_.draw(world, backend, list_);
    for (RenderOverlay* overlay : overlays_)
        overlay->draw(world, backend, list_);
    backend.submit(list_);
}

}  // namespace engine
