#pragma once

#include "game/skills/SpecialBattle.h"

namespace game {

// The special attacks' view of the running battle: the controller's hero, the buffs, the main camera and
// the special-attack pools, looked up on every call. Installed while an ObjectPool exists.
class SpecialLinks : public SpecialBattle {
public:
    engine::Entity* hero() const override;
    engine::Entity* takeSpecial(std::string_view name) override;
    void releaseSpecial(engine::Entity& entity) override;
    void hurtHero(float damage) override;
    float heroHealth() const override;
    void hitMonster(engine::Entity& monster, float damage) override;
    void buffHero(HeroBuff buff, float seconds, float value) override;
    engine::Vec2 screenOrigin() const override;
    engine::Vec2 screenSize() const override;

    // The one instance the pool installs.
    static SpecialLinks& shared();
};

}  // namespace game
