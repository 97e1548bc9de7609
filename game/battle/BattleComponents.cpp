/*
 * Registers the battle's component types with the engine: the controller and the object pool by
 * name here, the others through the register functions of physics, world, abilities and skills.
 */
#include "game/battle/BattleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/abilities/AbilityComponents.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/WorldComponents.h"
#include "game/battle/gameManager.h"
#include "game/skills/SkillComponents.h"

namespace game {

void registerBattleComponents() {
    engine::registerPhysicsComponents();
    engine::ComponentRegistry::add<gameManager>("gameManager");
    engine::ComponentRegistry::add<ObjectPool>("ObjectPool");
    registerWorldComponents();
    registerAbilityComponents();
    registerSkillComponents();
}

}  // namespace game
