#include "game/battle/BattlePhysics.h"

#include "game/battle/WorldLayers.h"

namespace game {

std::unique_ptr<engine::PhysicsWorld> makeBattlePhysics() {
    engine::PhysicsSettings settings;
    settings.gravity = {0.f, 0.f};
    auto physics = std::make_unique<engine::PhysicsWorld>(settings);
    setWorldLayers(physics->layers());
    return physics;
}

}  // namespace game
