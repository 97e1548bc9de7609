#include "game/ui/battle/StrikeZone.h"

#include <algorithm>
#include <cmath>

#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/TalentManager.h"
#include "game/abilities/Whip.h"

namespace game {
namespace {

constexpr int kWhip = 1;
constexpr int kEvolvedWhip = 2;
// The lash's box in the template, at a range of 1: 6 long, 1.6 high, starting at the lash's origin.
constexpr float kLashLength = 6.f;
constexpr float kLashHalfHeight = 0.8f;

}  // namespace

int StrikeZone::struck(engine::Vec2 from, bool facingRight, std::span<const engine::Vec2> monsters) const {
    if (!any()) return 0;
    int count = 0;
    for (const engine::Vec2& m : monsters) {
        const engine::Vec2 at = m - from;
        if (std::fabs(at.y) > halfHeight) continue;
        const float ahead = facingRight ? at.x : -at.x;
        if ((ahead >= near && ahead <= far) || (bothSides && -ahead >= near && -ahead <= far)) ++count;
    }
    return count;
}

StrikeZone strikeZoneOfOwnedWeapons() {
    const AbilityManager& model = AbilityManager::Instance();
    for (const int id : {kEvolvedWhip, kWhip}) {
        const auto stats = model.abilityDataDic.find(id);
        if (stats == model.abilityDataDic.end()) continue;
        const float range = std::max(0.1f, Ability::rangeOf(stats->second));
        // A second lash (from the second level) and the evolved whip strike behind the hero too.
        const bool bothSides = id == kEvolvedWhip || stats->second.weapons_num >= 2;
        const double bonus = model.abilitySysData.CD + TalentManager::Instance().abilitySysData.CD;
        const float coolDown = stats->second.coolTime * static_cast<float>(1.0 - bonus);
        return {Whip::kReach, Whip::kReach + kLashLength * range, kLashHalfHeight * range, bothSides,
                std::max(0.f, coolDown - stats->second.curTime)};
    }
    return {};
}

}  // namespace game
