#include "game/abilities/AbilityComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/Needle.h"
#include "game/abilities/NeedleS.h"

namespace game {

void registerAbilityComponents() {
    engine::ComponentRegistry::add<Ability>("Ability").field("abilityId", &Ability::abilityId);
    engine::ComponentRegistry::add<Laurel>("Laurel");
    engine::ComponentRegistry::add<Needle>("Needle");
    engine::ComponentRegistry::add<NeedleS>("NeedleS");
}

}  // namespace game
