#include "game/battle/BattlePhysics.h"

#include "game/battle/WorldLayers.h"

namespace game {

std::unique_ptr<engine::PhysicsWorld> makeBattlePhysics() {
    engine::PhysicsSettings settings;
    // The ground is seen from above: gravity pulls only what its template gives a gravity scale, the
    // thrown hatchets that rise and fall back; monsters, the hero and pickups have a scale of 0.
    settings.gravity = {0.f, -9.81f};
    // The finest cells hold the usual monster's box with the contact margin around it (up to about 3.6
    // units), so that a horde goes into the broad phase's plain array; bosses and ground tiles go coarser.
    settings.cellSize = 4.f;
    auto physics = std::make_unique<engine::PhysicsWorld>(settings);
    setWorldLayers(physics->layers());
    return physics;
}

}  // namespace game
