#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class WorldText;
}

namespace game {

// The floating damage number over a hit monster: drifts up, fades fast and goes back to its pool
// after two seconds.
class dmgText : public engine::Component {
public:
    static constexpr float kLifeSeconds = 2.f;

    struct Colour {
        engine::Vec3 rgb;
        float a = 1.f;
    };

    engine::WorldText* tmp = nullptr;
    Colour alpha;  // the current colour; its alpha fades

    void awake() override;
    void onEnable() override;
    void update() override;
    void DestroyObject();

private:
    engine::Task<> returnLater();
};

}  // namespace game
