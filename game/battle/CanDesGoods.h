#pragma once

#include "engine/core/Component.h"

namespace game {

// A breakable on a ground tile: any weapon that touches it breaks it, and it may leave a pickup. The
// tile brings it back once the hero is three tiles away.
class CanDesGoods : public engine::Component {
public:
    void onTriggerEnter(engine::Entity& other) override { touched(other); }
    void onTriggerStay(engine::Entity& other) override { touched(other); }

private:
    void touched(engine::Entity& other);
};

}  // namespace game
