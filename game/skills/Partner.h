#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/abilities/AbilityDetailData.h"
#include "game/abilities/WeaponOwner.h"
#include "game/data/HeroClass.h"
#include "game/data/SkillClass.h"
#include "game/data/Vector2Int.h"
#include "game/skills/OtherOnwerSkill.h"
#include "game/skills/SkillDataStruct.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine

namespace game {

// One point of the hero's recent path, which a following partner walks.
struct posData {
    engine::Vec3 pos;
    bool isRight = true;  // the hero's facing there
};

// A partner: waiting in its cell until the hero touches it, then following the hero along its path
// (or steered by the second stick), firing its hero's starting weapon and playing its hero's skill.
class Partner : public engine::Component, public WeaponOwner {
public:
    static constexpr float kDropRadius = 20.f;  // trigger radius of a pickup a partner drops
    static constexpr float kSteerSpeed = 10.f;  // world units per second under the second stick
    static constexpr float kJumpSeconds = 5.f;  // a return that would take this long jumps instead
    static constexpr float kBesideHero = 3.f;   // a returning partner stands this far left of the hero

    HeroClass heroData;
    SkillClass skillData;             // not read
    engine::EntityRef skillObj;       // the partner's skill entity, or none when its hero has no skill
    OtherOnwerSkill curSkillData;     // plays the partner's skill
    SkillDataStruct skillDataStruct;  // not read
    int skillLv = 1;
    int abilityId = 0;  // the hero record's wisp, or its evolved form
    int abilityLv = 1;
    float abilityCurTime = 0.f;
    AbilityDetailData curAbilityDetailData;
    Vector2Int firstVec;      // the cell where it waits
    engine::EntityRef cross;  // child "Cross", the halo under a partner still waiting
    int operationState = 0;   // 0 follows the hero, 1 steered by the second stick
    engine::EntityRef moveJoystic;
    engine::EntityRef curJoystic;
    engine::Vec2 movement;
    bool isRight = true;
    bool isMove = false;
    engine::Vec2 dirVec{1.f, 0.f};
    engine::Sprite* spriteRenderer = nullptr;
    int gameHeadTimer = 0;
    engine::EntityRef tipGameObject;  // its off-screen pointer on the battle screen
    engine::TweenHandle tweenMoveId;
    bool isFollow = false;
    float dropProptime = 0.f;  // not read
    engine::EntityRef TargetTF;
    float RecordGap = 2.f;         // the hero moves more than this from the newest point before the next
    float StopCount = 4.f;         // path points kept
    float WalkSpeed = 160.f;       // not read
    float RunSpeed = 320.f;        // not read
    float SpeedLerpRant = 0.1f;    // not read
    int StartRunCount = 2;         // the partner walks while more points than this are recorded
    std::vector<posData> PosList;  // the hero's recent path, oldest first
    float gameTimer = 0.f;
    bool isDoMoving = false;
    engine::Animator* anim = nullptr;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Set-up while the partners are prepared; nothing for a hero `id` without a table row.
    void setHeroData(int id);
    void addSkill();
    void setFollow(engine::EntityRef curTarget);
    void attack();
    void oMove();
    void updateTipHead();
    engine::Vec2 getDirVec() const override;
    bool facesRight() const override { return isRight; }
    const AbilityDetailData* ownerStats(int id) const override;
    void AddAbility();
    void upLvAbility(int lv);
    void evolutionAbility();
    void playSkill();
    void setSelect();
    void updateVec();
    void endDoMove();
    void JoystickMoveStart();
    void JoystickMoveEnd();
    void dropProp();
    int countDropPropId();
    // The pickup id for a draw r of 0 to 99: 1 below 55, 2 below 80, 7 below 95, else 3.
    static int dropPropIdFor(int r);
    // The pointer's place on the battle screen, from its centre, for a partner `d` world units from
    // the hero on a screen of `screen` units: on a side edge when the partner lies flatter than the
    // screen's diagonal, else on the top or bottom edge.
    static engine::Vec2 pointerPlace(engine::Vec2 d, engine::Vec2 screen);

private:
    void follow();
    void recordPathPoint();
    void startMoveTo(engine::Vec3 to, float seconds);
    void setFlip(bool faceRight);
    void stopTween();
    float heroSpeed() const;
    engine::Entity* hero() const { return TargetTF.get(); }
    void showPointer(bool visible);
};

}  // namespace game
