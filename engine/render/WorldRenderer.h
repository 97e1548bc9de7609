#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Entity;
class RenderBackend;
class Sprite;
class WorldText;
class World;

// Turns the scene's sprites and world texts into quads as the main camera sees them: sprites by
// sorting layer, sorting order and scene order, then the texts above them. Off-screen sprites are
// skipped.
class WorldRenderer {
public:
    void draw(World& world, RenderBackend& backend, DrawList& list);

private:
    struct Item {
        int layer = 0;
        int order = 0;
        size_t sequence = 0;
        Sprite* sprite = nullptr;
        WorldText* text = nullptr;
    };
    void collect(Entity& e);
    void drawSprite(const Sprite& s, RenderBackend& backend, DrawList& list);
    void drawText(const WorldText& t, RenderBackend& backend, DrawList& list);

    std::vector<Item> items_;
    TextLayout layout_;
    Vec2 screen_;
    Vec3 eye_;
    float pixelsPerUnit_ = 1.f;
};

}  // namespace engine
