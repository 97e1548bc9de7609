#include "game/abilities/GuardingWeapon.h"

#include "engine/core/Entity.h"

namespace game {

const AbilityDetailData* GuardingWeapon::refresh(int lv) {
    if (abilityLV >= lv) return nullptr;
    const AbilityDetailData* stats = statsOrReport();
    if (stats == nullptr) return nullptr;
    abilityLV = lv;
    curHitNum = 0;
    setUniformScale(rangeOf(*stats));
    engine::Vec3 owner = ownerPosition();
    entity().setPosition({owner.x, owner.y + kAboveOwner, 0.f});
    copyStats(*stats, {.criticalAndKnockBack = true, .hitInterval = true});
    return stats;
}

}  // namespace game
