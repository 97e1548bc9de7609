#pragma once

#include "game/skills/SkillBattle.h"

namespace game {

// The skills' view of the running battle: the controller's hero, the monsters and the pickup pool,
// looked up on every call. Installed while an ObjectPool exists.
class SkillLinks : public SkillBattle {
public:
    engine::Entity* hero() const override;
    engine::Entity* heroBody() const override;
    engine::Vec2 heroDirection() const override;
    void hitBySkill(engine::Entity& monster, const SkillDataStruct& data, engine::Vec3 origin) override;
    void freeze(engine::Entity& monster, float seconds) override;
    void specialMove(engine::Entity& monster, engine::Vec3 point, int type) override;
    void dropPickup(int propId, engine::Vec3 at) override;

    // The one instance the pool installs.
    static SkillLinks& shared();
};

}  // namespace game
