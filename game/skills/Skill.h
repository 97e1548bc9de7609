#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "engine/physics/Queries.h"
#include "game/skills/SkillDataStruct.h"

namespace engine {
class BoxCollider;
}

namespace game {

class SkillBattle;

// The component of a skill entity: runs the effect of skill 1 to 10, or of the pepper (100), each
// time it is played, and closes the entity when the effect ends. The hero's and each partner's skill
// entity is reused for every firing; a firing while one runs starts the effect again on top of it.
//
// Skill.cpp holds the firing and what the effects share; SkillStrikes.cpp the sword, freeze, blades,
// hatchet, petals, vortex and pepper; SkillCats.cpp the cats of skill 3; SkillVolleys.cpp the arrow
// rain, the seeking balls and the sweep.
class Skill : public engine::Component {
public:
    static constexpr int kCats = 8;    // "yan0".."yan7", and their fires "fire0".."fire7"
    static constexpr int kBalls = 15;  // "ball0".."ball14"

    engine::BoxCollider* boxCollider2D = nullptr;  // on the entity itself, if it has one
    int skillId = 0;
    engine::EntityRef oTransform;  // the origin: the hero or the partner that fired
    SkillDataStruct skillDataStruct;
    std::vector<engine::CastHit> rayHit;  // the last area search
    engine::TweenHandle adTween;          // the running sweep of skill 9

    void awake() override;
    void onDisable() override;
    void fixedUpdate() override;

    void Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData);
    void setSkillData(int sId, engine::EntityRef origin, const SkillDataStruct& data);

    // Hooks for animation events: the box collider on, off, and the end of the skill.
    void startSkill();
    void stopSkill();
    void endSkill();
    void closeSkill();

    // Skill 3: the cats run out; a cat that meets a monster sets fire where it stands.
    void startSKill3();
    void showFire(engine::Entity& cat);
    void pauseCatRun(const engine::Entity& cat);
    void endCat();

    // Skill 5's arrows, skill 7's balls and skill 9's sweep.
    void showArrowRain();
    engine::Vec3 getOneMonster();
    void startSkill9Eff();

private:
    // SkillStrikes.cpp.
    void startSword();
    void startFreeze();
    void startBlades();
    void startHatchet();
    void startPetals();
    void startVortex();
    void startPepper();
    engine::Task<> freezeBlast();
    engine::Task<> pepperSpan();

    // SkillCats.cpp.
    engine::Task<> endSKill3_fire();

    // SkillVolleys.cpp.
    void startArrowRain();
    engine::Task<> rainBlast();
    engine::Task<> skill7Eff();
    engine::Task<> hideBallsAndClose();
    engine::Task<> sweepEnd();

    // Shared (Skill.cpp).
    engine::Task<> closeAfter(float seconds);
    // A child by name, or nullptr with the template fault told once.
    engine::Entity* part(std::string_view name);
    // The part's GenSkill gets this firing's numbers; a part without one is a template fault.
    void arm(engine::Entity& part);
    void armChildren();
    void armSelf() { arm(entity()); }
    void setColliderEnabled(bool enabled);
    // Every monster within `radius` of `center` (a circle search of the monster layer), copied so
    // that the hits dealt to them cannot disturb the list.
    const std::vector<engine::EntityRef>& monstersWithin(engine::Vec3 center, float radius);
    // The origin's position now (the entity's own when the origin is gone).
    engine::Vec3 originPosition() const;
    // The hero's position now (the origin's when the battle has no hero).
    engine::Vec3 heroPosition() const;
    SkillBattle* battle() const;

    std::array<engine::TweenHandle, kCats> catTweens_{};
    std::array<engine::TweenHandle, kBalls> ballTweens_{};
    engine::TweenHandle rainTween_;
    std::vector<engine::EntityRef> targets_;
};

}  // namespace game
