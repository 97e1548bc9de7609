#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the z axis from its entity's position. `orthographicSize` is
// half the visible height in world units: 28 shows about 100 x 56 units on a 16:9 screen. Screen
// points are in pixels from the bottom-left corner.
class Camera : public Component {
public:
    ~Camera() override;

    float orthographicSize = 28.f;
    Vec3 backgroundColor{0.08f, 0.07f, 0.1f};
    // Moves the drawn view only (a screen shake): the screen-to-world conversions, and so every rule
    // that reads them, keep the entity's position.
    Vec2 viewShake;

    // The first active camera of the scene, or nullptr.
    static Camera* main();

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World units per pixel on the current output.
    float unitsPerPixel() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
