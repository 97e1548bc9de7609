/*
 * Finds or builds the child object that guards an owner, and brings such a guard up to a new
 * level. guardOn looks the child up by its class name, so the name ties an owner to one guard per
 * weapon; refresh then takes the stats only when the level rises.
 */
#include "game/abilities/GuardingWeapon.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/abilities/WeaponTable.h"

namespace game {

const AbilityDetailData* GuardingWeapon::refresh(int lv) {
    if (abilityLV >= lv) return nullptr;
    const AbilityDetailData* stats = statsOrReport();
    if (stats == nullptr) return nullptr;
    abilityLV = lv;
    curHitNum = 0;
    setUniformScale(rangeOf(*stats));
    engine::Vec3 owner = ownerPosition();
    // An owner at (3, 1) puts the guard at (3, 3.5).
    entity().setPosition({owner.x, owner.y + kAboveOwner, 0.f});
    copyStats(*stats, {.criticalAndKnockBack = true, .hitInterval = true});
    return stats;
}

Ability* guardOn(engine::Entity& owner, const WeaponEntry& weapon) {
    std::string name(weapon.className);
    engine::Entity* guard = owner.find(name);
    if (guard == nullptr) {
        std::string path = "Prefabs/Ability/" + name;
        // Asked on every level-up: a missing template is told once, not at each.
        if (!engine::Resources::locate(path + ".json")) {
            WeaponServices::Instance().report(weapon.id, WeaponFault::NoTemplate, path);
            return nullptr;
        }
        guard = engine::Templates::instantiate(path, &owner);
        if (guard == nullptr) return nullptr;
        guard->setActive(true);
        // The next call searches by this name; without it, each level-up could build another
        // guard.
        guard->setName(name);
    }
    auto* ability = guard->getComponent<Ability>();
    if (ability == nullptr) WeaponServices::Instance().report(weapon.id, WeaponFault::NoComponent, name);
    return ability;
}

}  // namespace game
