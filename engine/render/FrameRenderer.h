#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class RenderBackend;
class World;

// Something drawn over the world every frame, such as the UI canvases. It appends quads to the list
// in its own order (output pixels, y up from the bottom-left corner).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void draw(World& world, RenderBackend& backend, DrawList& list) = 0;
};

// One frame's picture: the world as the main camera sees it, then the overlays in the order they
// were added, then the backend draws and shows the list. The list is reused from frame to frame.
class FrameRenderer {
public:
    void addOverlay(RenderOverlay* overlay);
    void removeOverlay(RenderOverlay* overlay);
    void render(World& world, RenderBackend& backend);
    const DrawList& lastList() const { return list_; }
    // A run that shows and keeps no picture (a headless battle played for its outcome) turns drawing
    // off: the frame then ends without collecting, sorting or laying out anything.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }

private:
    WorldRenderer world_;
    DrawList list_;
    std::vector<RenderOverlay*> overlays_;
    bool drawing_ = true;
};

}  // namespace engine
