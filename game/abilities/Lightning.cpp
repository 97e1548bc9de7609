/*
 * Places a strike at its target and drops a child bolt onto it. logic checks the children, picks
 * the point, takes the stats and sets the positions before beginAttack; subclasses join in through
 * findParts and prepareStrike. move shifts only the bolt, so the strike itself stays on the
 * target.
 */
#include "game/abilities/Lightning.h"

#include <optional>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/abilities/WeaponAim.h"

namespace game {

namespace {
constexpr float kSearchRadius = 30.f;
constexpr float kBoltHeight = 50.f;
constexpr float kBoltFall = 400.f;   // units per second
constexpr float kStrikeRest = 0.1f;  // after the follow-up
}  // namespace

Lightning::Lightning() : Lightning(11) {}

Lightning::Lightning(int id) {
    abilityId = id;
    damage = 0.f;
}

engine::Vec3 Lightning::fireVec() {
    engine::Vec3 centre = ownerPosition();
    if (std::optional<engine::Vec3> target = randomMonster(centre.xy(), kSearchRadius)) return *target;
    engine::Random& random = engine::World::current().random;
    // With the upper bounds exclusive, the spot lies -35 to 34 units from the owner in x and -10
    // to 11 in y.
    float i = static_cast<float>(random.range(-35, 35));
    float j = static_cast<float>(random.range(-10, 12));
    return centre + engine::Vec3(i, j, 0.f);
}

void Lightning::logic(int curSortId) {
    isMove = false;
    engine::Entity* bolt = requiredChild("lightning");
    if (bolt == nullptr || !findParts()) {
        returnToPool();
        return;
    }
    lightningSpr = bolt->ref();
    engine::Vec3 target = fireVec();
    if (startAttack(curSortId, {.scaleBonus = 0.f,
                                .copied = {.criticalAndKnockBack = true, .hitInterval = true}}) == nullptr)
        return;
    entity().setPosition({target.x, target.y, 0.f});
    // A reused bolt is still where its last fall ended, so it goes back to the top; 50 units at
    // 400 per second take 0.125 s.
    bolt->setLocalPosition({0.f, kBoltHeight, 0.f});
    prepareStrike(target);
    beginAttack();
}

engine::Task<> Lightning::Attack() {
    return followUpChain(kFollowUpDelay, kStrikeRest);
}

void Lightning::move(float dt) {
    if (engine::Entity* bolt = lightningSpr.get()) {
        engine::Vec3 at = bolt->localPosition();
        bolt->setLocalPosition({at.x, at.y - kBoltFall * dt, at.z});
    }
}

}  // namespace game
