#pragma once

#include "game/skills/PartnerBattle.h"

namespace game {

// The partners' view of the running battle: the controller's hero, map record and joystick table, the
// wave director's guard ring, the object pool's pickups and weapons and the battle screen's pointer,
// looked up on every call so that a reloaded scene is seen.
class PartnerLinks : public PartnerBattle {
public:
    engine::Entity* hero() const override;
    int heroId() const override;
    float heroSpeed() const override;
    Vector2Int heroCell() const override;
    int groundShape() const override;
    void ringWithGuards(int monsterId, int num, engine::Vec3 at) override;
    void dropPickup(int propId, engine::Vec3 at, float radius) override;
    void returnWeaponEntities(int abilityId) override;
    engine::EntityRef joystick(int slot) const override;
    void addJoystick(int slot, engine::EntityRef stick) override;
    engine::Entity* partnerTip() const override;

    // The one instance the battle start gives the partner manager.
    static PartnerLinks& shared();
};

}  // namespace game
