#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Integer shader properties of a sprite's own material. The renderer reads "_BeAttack": non-zero
// draws the hit flash (the sprite washed white).
class Material {
public:
    static constexpr std::string_view kHitFlash = "_BeAttack";

    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    // "_BeAttack" as a field: the renderer asks every sprite of every frame, and a lookup by name
    // costs more than the rest of its test.
    bool hitFlash() const { return hitFlash_ != 0; }

private:
    int hitFlash_ = 0;
    std::map<std::string, int, std::less<>> ints_;  // every other property
};

// A picture in the world, centred on its entity, sized at `pixelsPerUnit` texels per world unit.
// Mirrored by a negative scale or by flipX; drawn in order of sorting layer, then sorting order,
// then scene order.
class Sprite : public Component {
public:
    Sprite() : Component(Drawn::Sprite) {}
    std::string sprite;  // asset path without extension
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Vec3 color{1.f, 1.f, 1.f};
    float alpha = 1.f;
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 8.f;
    int frame = 0;  // frame of an animation strip; the animator sets it

    Material material;
};

// The frozen look: while active on a sprite's entity, the sprite is overdrawn with this tint.
class SpriteMask : public Component {
public:
    SpriteMask() : Component(Drawn::Mask) {}
    Vec3 color{0.55f, 0.85f, 1.f};
    float alpha = 0.6f;
};

// Text in the world, centred on its entity (the damage numbers). Drawn above the sprites.
class WorldText : public Component {
public:
    WorldText() : Component(Drawn::Text) {}
    std::string text;
    int fontSize = 30;  // pixels on a 1080-pixel-high screen
    Vec3 color{1.f, 1.f, 1.f};
    float alpha = 1.f;
    int sortingOrder = 0;
    // A dark rim so the numbers read over any ground, in pixels of the 1080-pixel-high screen; 0 for none.
    float outline = 2.f;
    Vec3 outlineColor{0.08f, 0.06f, 0.12f};
};

}  // namespace engine
