#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "game/skills/MapSkillBase.h"

namespace game {

// Map 3's shoe: each firing stomps where the hero stands.
class MapSkillShoe : public MapSkillBase {
public:
    using MapSkillBase::MapSkillBase;
    void Handler() override;
};

// The shoe, a child of the landing mark "MapSkill1": the mark shows for 1 to 2 seconds, then the shoe
// lands for half a second, taking half the hero's health and 500 from each monster under it.
class WeaponShoe : public engine::Component {
public:
    static constexpr float kMonsterDamage = 500.f;
    static constexpr float kLandedSeconds = 0.5f;

    void Play();
    void onTriggerEnter(engine::Entity& other) override;
    void onDestroy() override;

private:
    engine::TweenHandle land_;
    engine::TweenHandle lift_;
};

}  // namespace game
