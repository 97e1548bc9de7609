#include "game/battle/BattlePhysics.h"

#include "game/battle/WorldLayers.h"

namespace game {

std::unique_ptr<engine::PhysicsWorld> makeBattlePhysics() {
    engine::PhysicsSettings settings;
    settings.gravity = {0.f, 0.f};
    // The finest cells hold the usual monster's box with the contact margin around it (up to about 3.6
    // units), so that a horde goes into the broad phase's plain array; bosses and ground tiles go coarser.
    settings.cellSize = 4.f;
    auto physics = std::make_unique<engine::PhysicsWorld>(settings);
    setWorldLayers(physics->layers());
    return physics;
}

}  // namespace game
