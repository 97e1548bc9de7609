#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Entity;
class RenderBackend;
class Sprite;
class SpriteMask;
struct SpriteImage;
class WorldText;
class World;

// Turns the scene's sprites and world texts into quads as the main camera sees them: sprites by
// sorting layer, sorting order and scene order, then the texts above them. Off-screen sprites are
// skipped.
class WorldRenderer {
public:
    void draw(World& world, RenderBackend& backend, DrawList& list);

private:
    // A sprite on screen, placed before the sort with all that its quads need, so that the sort and the
    // drawing see only what the view shows and read no component again; or a world text, laid out when
    // drawn.
    struct Placed {
        const Sprite* sprite = nullptr;
        const WorldText* text = nullptr;
        const SpriteImage* image = nullptr;
        const SpriteMask* mask = nullptr;  // its entity's frozen tint, when enabled
        Vec2 centre;
        Vec2 ex;  // half the quad along the entity's x axis, in pixels
        Vec2 ey;
        Vec2 t0;  // the frame's texels, mirrored as flipX and flipY say
        Vec2 t1;
        Rgba color;
        bool flash = false;
    };
    // The sort key, layer above order, and the index in placed_ (scene order, which breaks ties).
    struct Item {
        uint64_t key = 0;
        uint32_t sequence = 0;
    };
    void collect(const Entity& e, RenderBackend& backend);
    void add(uint64_t key, const Placed& placed);
    bool place(const Sprite& s, RenderBackend& backend, Placed& out) const;
    void drawSprite(const Placed& p, RenderBackend& backend, DrawList& list);
    void drawText(const WorldText& t, RenderBackend& backend, DrawList& list);

    std::vector<Placed> placed_;
    size_t candidates_ = 0;  // enabled sprites and texts of active entities this frame, seen or not
    std::vector<Item> items_;
    TextLayout layout_;
    Vec2 screen_;
    Vec3 eye_;
    float pixelsPerUnit_ = 1.f;
};

}  // namespace engine
