/*
 * Scales a shot by the battle's kill count, then aims it through getNear and starts it. Variants
 * differ only in their constructor arguments.
 */
#include "game/abilities/Fireball.h"

#include <algorithm>

#include "game/abilities/WeaponServices.h"

namespace game {

namespace {
constexpr float kSearchRadius = 30.f;
constexpr float kMaxGrowth = 1.2f;
}  // namespace

Fireball::Fireball() : Fireball(28, "fireball", 0.0004f) {}

Fireball::Fireball(int id, const char* spriteChild, float growthPerKill) : growthPerKill_(growthPerKill) {
    abilityId = id;
    spriteRenderer = spriteChild;
}

void Fireball::logic(int curSortId) {
    const WeaponBattle* battle = WeaponServices::Instance().battle;
    float kills = battle ? static_cast<float>(battle->killCount()) : 0.f;
    // At 0.0004 per kill, 1000 kills add 0.4 and 3000 reach the cap of 1.2; without a battle the
    // bonus is 0.
    if (startAttack(curSortId, {.scaleBonus = std::min(kills * growthPerKill_, kMaxGrowth), .copied = {}}) ==
        nullptr)
        return;
    engine::Vec3 direction = getNear(kSearchRadius);
    if (!aimAlong(direction)) return;
    beginAttack();
    turnSprite(direction);
}

}  // namespace game
