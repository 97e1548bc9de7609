/*
 * Carries one pooled weapon from its toss to its area damage. toss checks the parts that awake
 * fetched, takes the stats through startAttack, picks a direction, pushes the body and starts the
 * Attack coroutine. Attack asks for the follow-up during the flight, then stops the body, switches
 * the area on and finally gives the object back. Since objects are reused, toss has to undo the
 * state in which the last Attack left them.
 */
#include "game/abilities/Doodle.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/abilities/WeaponAim.h"

namespace game {

namespace {
constexpr int kMinPush = 5;   // the toss's impulse, a whole number from 5 to 19
constexpr int kMaxPush = 20;  // exclusive
}  // namespace

Doodle::Doodle() : Doodle(5) {}

Doodle::Doodle(int id) {
    abilityId = id;
    damage = 0.f;
}

void Doodle::awake() {
    sprite = entity().getComponent<engine::Sprite>();
    anim = entity().getComponent<engine::Animator>();
    bgNode = entity().child(0);
    circle2D = entity().getComponent<engine::CircleCollider>();
    body = entity().getComponent<engine::Rigidbody>();
}

void Doodle::logic(int curSortId) {
    toss(curSortId);
}

engine::Vec3 Doodle::fireVec() {
    if (curAmonut == 1) {
        engine::Vec3 from = ownerPosition();
        std::optional<engine::Vec3> target = nearestMonster(from.xy(), kSearchRadius);
        return target ? engine::directionTo(from, *target) : engine::Vec3();
    }
    engine::Random& random = engine::World::current().random;
    // The upper bounds are exclusive, so i runs from -37 to 36 and j from -30 to 29. Only their
    // ratio matters: (3, 4) becomes (0.6, 0.8).
    int i = random.range(-37, 37);
    int j = random.range(-30, 30);
    return engine::Vec3(engine::Vec2(static_cast<float>(i), static_cast<float>(j)).normalized());
}

bool Doodle::toss(int curSortId) {
    const char* missing = sprite == nullptr     ? "sprite"
                          : anim == nullptr     ? "anim"
                          : bgNode == nullptr   ? "bgNode"
                          : circle2D == nullptr ? "circle2D"
                          : body == nullptr     ? "rig"
                                                : nullptr;
    if (missing != nullptr) {
        WeaponServices::Instance().report(abilityId, WeaponFault::MissingChild, missing);
        returnToPool();
        return false;
    }
    // Attack returns the object with the collider on and bgNode shown; unless both are switched
    // off again, the area would already hurt in flight.
    circle2D->setEnabled(false);
    anim->SetBool("isAttack", false);
    const AbilityDetailData* stats =
        startAttack(curSortId, {.scaleBonus = 0.f, .copied = {.hitInterval = true}});
    if (stats == nullptr) return false;
    engine::Vec3 direction = fireVec();
    face(direction.x < 0.f);
    if (!aimAlong(direction)) return false;
    float r = rangeOf(*stats);
    entity().setLocalScale({isFilp ? r : -r, r});
    bgNode->setActive(false);
    int push = engine::World::current().random.range(kMinPush, kMaxPush);
    // An impulse adds to the velocity the body already has, so what is left from an earlier use
    // must be cleared first.
    body->setVelocity({});
    body->addForce(direction.xy() * static_cast<float>(push), engine::ForceMode::Impulse);
    startSequence(Attack());
    return true;
}

engine::Task<> Doodle::Attack() {
    co_await engine::wait(kFollowUpDelay);
    followUp();
    co_await engine::wait(kFlight - kFollowUpDelay);
    body->setVelocity({});
    circle2D->setEnabled(true);
    anim->SetBool("isAttack", true);
    bgNode->setActive(true);
    // The three waits add up to ending: with ending 3, the flight takes 0.6 s and the area hurts
    // for 2.4 s.
    co_await engine::wait(ending - kFlight);
    anim->SetBool("isAttack", false);
    face(false);
    returnToPool();
}

void Doodle::face(bool left) {
    isFilp = left;
    sprite->flipX = !left;
}

}  // namespace game
