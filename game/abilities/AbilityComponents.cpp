#include "game/abilities/AbilityComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/Needle.h"
#include "game/abilities/NeedleS.h"

namespace game {

namespace {

// A weapon whose behaviour is not built yet: its templates load and it never fires.
void registerPlaceholder(const char* className) {
    engine::ComponentRegistry::add<Ability>(className).field("abilityId", &Ability::abilityId);
}

}  // namespace

void registerAbilityComponents() {
    engine::ComponentRegistry::add<Ability>("Ability").field("abilityId", &Ability::abilityId);

    // The projectile weapons.
    registerPlaceholder("Staff");
    registerPlaceholder("StaffS");
    registerPlaceholder("Cap");
    registerPlaceholder("CapS");
    registerPlaceholder("Fireball");
    registerPlaceholder("FireballS");
    registerPlaceholder("Arrows");
    registerPlaceholder("ArrowsS");
    engine::ComponentRegistry::add<Needle>("Needle");
    engine::ComponentRegistry::add<NeedleS>("NeedleS");
    registerPlaceholder("LeftWing");
    registerPlaceholder("LeftWingS");
    registerPlaceholder("Hatchet");
    registerPlaceholder("HatchetS");
    registerPlaceholder("Lightning");
    registerPlaceholder("LightningS");

    // The melee, area, orbiting and guarding weapons.

    registerPlaceholder("Whip");
    registerPlaceholder("WhipS");
    registerPlaceholder("Doodle");
    registerPlaceholder("DoodleS");
    registerPlaceholder("MBook");
    registerPlaceholder("MBookS");
    registerPlaceholder("ShieldCap");
    registerPlaceholder("ShieldCapS");
    engine::ComponentRegistry::add<Laurel>("Laurel");
}

}  // namespace game
