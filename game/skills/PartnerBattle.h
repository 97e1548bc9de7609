#pragma once

#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "game/data/Vector2Int.h"

namespace engine {
class Entity;
}

namespace game {

// What the partners ask of the running battle: the hero, the ground, the wave director's guard ring,
// the pickup and weapon pools, the controller's joystick table and the battle screen's pointer. The
// battle's PartnerLinks connects it; tests put a recorder in.
class PartnerBattle {
public:
    virtual ~PartnerBattle() = default;

    // The hero entity, or nullptr outside a battle. Its WeaponOwner gives its facing and direction.
    virtual engine::Entity* hero() const = 0;
    // The battle's hero record id.
    virtual int heroId() const = 0;
    virtual float heroSpeed() const = 0;
    // The ground cell the hero stands in.
    virtual Vector2Int heroCell() const = 0;
    // The map record's ground shape (`newg`).
    virtual int groundShape() const = 0;

    // An uncounted ring of `num` monsters `monsterId` around `at`, moving in and out for ever.
    virtual void ringWithGuards(int monsterId, int num, engine::Vec3 at) = 0;
    // A pickup of id `propId` from the pool at `at`, active, its trigger radius set to `radius`.
    virtual void dropPickup(int propId, engine::Vec3 at, float radius) = 0;
    // Every active pooled entity of weapon `abilityId` goes back to its pool.
    virtual void returnWeaponEntities(int abilityId) = 0;

    // The controller's joystick table: slot 0 the hero's stick, 1 a partner's.
    virtual engine::EntityRef joystick(int slot) const = 0;
    // Puts `stick` in `slot` unless the slot is taken.
    virtual void addJoystick(int slot, engine::EntityRef stick) = 0;

    // The battle screen's pointer "partnerTipPanel/partnerTip0", or nullptr without a screen.
    virtual engine::Entity* partnerTip() const = 0;
};

}  // namespace game
