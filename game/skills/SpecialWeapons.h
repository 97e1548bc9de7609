#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/data/SpecialSkillClass.h"

namespace engine {
class Animator;
}

namespace game {

// A volley bullet, on the child of its pooled entity: flies `flay` units a second for `ending` seconds
// straight through the aimed point, spinning, and hurts the hero on every contact.
class SpecialWeapon : public engine::Component {
public:
    SpecialSkillClass skillConfig;
    float continueTime = 0.f;

    void OnInit(engine::Vec3 dir, const SpecialSkillClass& config);
    void onTriggerEnter(engine::Entity& other) override;
    void onDisable() override;

private:
    engine::TweenHandle moveTween_;
};

// A fan bullet, on the child of its pooled entity: flies to its target, faster every half second and
// growing for its first 3 seconds.
class SpeedWeapon : public engine::Component {
public:
    static constexpr float kGrowSeconds = 3.f;
    static constexpr float kSpeedStep = 0.5f;

    float curTimer = 0.f;
    float lastTimer = 0.f;
    engine::TweenHandle moveTweener;
    engine::Vec3 target;
    SpecialSkillClass skillConfig;

    void OnInit(engine::Vec3 to, const SpecialSkillClass& config);
    void update() override;
    void onTriggerEnter(engine::Entity& other) override;
    void onDisable() override;

private:
    void moveTo(float speed);
    bool launched_ = false;
};

// A beam across the screen from its left edge: its animation warns, then strikes; 0.5 s after the start
// it hurts the hero it crosses and puts the record's buff on it, once, and it goes back to its pool when
// its animation has ended.
class BeamWeapon : public engine::Component {
public:
    static constexpr float kHitDelay = 0.5f;
    static constexpr float kBuffSeconds = 2.f;

    engine::Vec2 size;
    engine::Animator* animator = nullptr;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    float z = 10.f;
    float radius = 1.f;
    const char* animatorStr = "play";
    bool playing = false;
    SpecialSkillClass skillConfig;
    engine::EntityRef owner;
    bool ownerIsBoss = true;
    size_t lastAnimationNameHash = 0;
    size_t animationNameHash = 0;

    void OnInit(engine::EntityRef monster, bool isBoss, const SpecialSkillClass& config);
    void SetPosition();
    // The buff the beam of this special-skill id puts on the hero; false for a beam that gives none.
    static bool buffOf(int skillId, int& buff, float& value);
    void update() override;

private:
    engine::Task<> hitCheck();
};

void registerSpecialComponents();

}  // namespace game
