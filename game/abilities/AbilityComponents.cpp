/*
 * Registers the weapon components with the engine's registry, each under the class name that
 * templates use. Most go through registerPooled, which also exposes the damage and sprite child
 * fields; the rest are added directly. A new weapon class needs its own entry here before a
 * template can name it.
 */
#include "game/abilities/AbilityComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Arrows.h"
#include "game/abilities/ArrowsS.h"
#include "game/abilities/Cap.h"
#include "game/abilities/CapS.h"
#include "game/abilities/Doodle.h"
#include "game/abilities/DoodleS.h"
#include "game/abilities/Fireball.h"
#include "game/abilities/FireballS.h"
#include "game/abilities/Hatchet.h"
#include "game/abilities/HatchetS.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/LeftWing.h"
#include "game/abilities/LeftWingS.h"
#include "game/abilities/Lightning.h"
#include "game/abilities/LightningS.h"
#include "game/abilities/MBook.h"
#include "game/abilities/MBookS.h"
#include "game/abilities/Needle.h"
#include "game/abilities/NeedleS.h"
#include "game/abilities/ShieldCap.h"
#include "game/abilities/ShieldCapS.h"
#include "game/abilities/Staff.h"
#include "game/abilities/StaffS.h"
#include "game/abilities/Whip.h"
#include "game/abilities/WhipS.h"

namespace game {

namespace {

// A pooled weapon: its template may name its sprite child, and its damage before the first attack.
template <typename T>
void registerPooled(const char* className) {
    // Taking the address of an inherited member gives a pointer typed on the base class. The casts
    // turn it into a pointer to a member of T, the type being registered.
    engine::ComponentRegistry::add<T>(className)
        .field("damage", static_cast<float T::*>(&T::damage))
        .field("spriteRenderer", static_cast<std::string T::*>(&T::spriteRenderer));
}

}  // namespace

// The strings are the keys templates refer to, so changing one breaks the templates that use it,
// even if the class keeps its name.
void registerAbilityComponents() {
    // The plain Ability takes its id from the template, whereas classes such as Arrows and Cap set
    // theirs in the constructor.
    engine::ComponentRegistry::add<Ability>("Ability").field("abilityId", &Ability::abilityId);

    // The projectile weapons.
    registerPooled<Staff>("Staff");
    registerPooled<StaffS>("StaffS");
    registerPooled<Cap>("Cap");
    registerPooled<CapS>("CapS");
    registerPooled<Fireball>("Fireball");
    registerPooled<FireballS>("FireballS");
    registerPooled<Arrows>("Arrows");
    // Deriving from Arrows is not enough: each add covers one type under one name.
    registerPooled<ArrowsS>("ArrowsS");
    registerPooled<Needle>("Needle");
    registerPooled<NeedleS>("NeedleS");
    registerPooled<LeftWing>("LeftWing");
    registerPooled<LeftWingS>("LeftWingS");
    registerPooled<Hatchet>("Hatchet");
    registerPooled<HatchetS>("HatchetS");
    registerPooled<Lightning>("Lightning");
    registerPooled<LightningS>("LightningS");

    // The melee, area, orbiting and guarding weapons.
    registerPooled<Whip>("Whip");
    registerPooled<WhipS>("WhipS");
    registerPooled<Doodle>("Doodle");
    registerPooled<DoodleS>("DoodleS");
    registerPooled<MBook>("MBook");
    registerPooled<MBookS>("MBookS");
    // These three expose no template fields, so they bypass registerPooled.
    engine::ComponentRegistry::add<ShieldCap>("ShieldCap");
    engine::ComponentRegistry::add<ShieldCapS>("ShieldCapS");
    engine::ComponentRegistry::add<Laurel>("Laurel");
}

}  // namespace game
