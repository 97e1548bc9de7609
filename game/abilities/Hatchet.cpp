/*
 * Throws a physics body upward and leaves the flight to the engine, while fixedUpdate winds up its
 * spin. Subclasses change the throw through throwVelocity and the size through sizeBonus.
 */
#include "game/abilities/Hatchet.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
constexpr float kDrift = 0.3f;     // sideways share of the throw, either way
constexpr float kSpinUp = 300.f;   // degrees per second, gained per second
constexpr float kSpinMax = 200.f;  // degrees per second
}  // namespace

Hatchet::Hatchet() : Hatchet(15) {}

Hatchet::Hatchet(int id) {
    abilityId = id;
}

void Hatchet::awake() {
    rig = entity().getComponentInChildren<engine::Rigidbody>(true);
}

void Hatchet::logic(int curSortId) {
    if (rig == nullptr) {
        WeaponServices::Instance().report(abilityId, WeaponFault::MissingChild, "rig");
        returnToPool();
        return;
    }
    if (startAttack(curSortId, {.scaleBonus = sizeBonus(), .copied = {}}) == nullptr) return;
    // A reused body may still hold the rotation and spin of its last flight, so both restart from
    // zero.
    entity().setLocalRotation(0.f);
    rig->setAngularVelocity(0.f);
    rig->setVelocity(throwVelocity());
    beginAttack();
}

engine::Vec2 Hatchet::throwVelocity() {
    float u = engine::World::current().random.range(-kDrift, kDrift);
    // With flay 10, x lies between -3 and 3 while y is 10.
    return {u * flay, flay};
}

void Hatchet::fixedUpdate() {
    if (!isMove || rig == nullptr) return;
    // From rest, the spin reaches its limit of 200 after about 0.67 s.
    float spin = rig->angularVelocity() + engine::Time::kFixedDeltaTime * kSpinUp;
    rig->setAngularVelocity(std::min(spin, kSpinMax));
}

}  // namespace game
