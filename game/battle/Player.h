#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/abilities/WeaponOwner.h"
#include "game/data/HeroClass.h"
#include "game/data/Vector2Int.h"

namespace engine {
class Animator;
class BoxCollider;
class Image;
class Material;
class Rigidbody;
}  // namespace engine

namespace game {

class gameManager;

// The hero: steering, facing, health and the revive offer, and the firing loop over the owned
// weapons. It stands in the battle scene from the start and acts only once setPlayerData has run.
class Player : public engine::Component, public WeaponOwner {
public:
    gameManager* gm = nullptr;
    engine::Material* material = nullptr;  // the body sprite's; "_BeAttack" drives the hit flash
    engine::TweenHandle t;
    engine::TweenHandle reviveTween;
    float reviveTime = 0.f;  // real seconds until a revive may be offered again
    float Speed = 2.f;
    float maxHp = 1000.f;
    float curHp = 0.f;
    engine::Image* hpImage = nullptr;
    engine::Animator* anim = nullptr;
    bool isRight = true;
    bool isMove = false;
    engine::Vec2 movement;
    int heroId = 2;
    HeroClass heroData;
    int curLuck = 0;
    engine::Vec2 dirVec{1.f, 0.f};
    bool isBattleStart = false;
    engine::EntityRef moveJoystic;
    engine::EntityRef moveJoystic2;
    engine::EntityRef curJoystic;
    int joyId = -1;
    Vector2Int curMapVec;
    bool isImmunity = false;
    float immunityTime = 0.f;  // damage is ignored while this is 0 or more
    engine::Vec3 cameraOffset;
    float shakeTime = 0.f;  // game seconds the screen still shakes after a heavy hit
    engine::Rigidbody* rigidbody2D = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;  // the camera keeps its offset to the hero
    void onCollisionEnter(engine::Entity& other) override;

    void setPlayerData();
    void move();
    void attack();
    void updateSpeed();
    void updateMaxHp();
    void updateHp();
    void AddHp(float hpNum);
    void updateHpBar();
    void printPlayerHp(float damage);
    void levelUp(float soulAmount);
    void AddLuck(int num) { curLuck += num; }
    void AddAbility(int abilityId, int abilityLv);
    void updateAbilityS(int baseID, int upId);
    void isUpdateSkill(int lv);
    void playSkill();
    void HurtEffect();   // the hit flash, unless the player turned it off
    void ShakeScreen();  // unless the player turned it off
    engine::Vec2 getDirVec() const override { return dirVec; }
    bool facesRight() const override { return isRight; }
    void setImmunity(bool immune) override { isImmunity = immune; }
    // The hero's weapon records live in AbilityManager, which the weapons read for the hero.
    const AbilityDetailData* ownerStats(int /*abilityId*/) const override { return nullptr; }
    void setMapVec(Vector2Int v) { curMapVec = v; }
    Vector2Int getMapVec() const { return curMapVec; }
    void JoystickMoveStart();
    void JoystickMoveEnd();
    // The revive after the video was watched: full health, three seconds of immunity, and no further
    // revive offer for sixty seconds of real time.
    void revive();

private:
    engine::Vec2 readInput();
    void loseBattle();
    engine::Entity* body_ = nullptr;
    const engine::BoxCollider* box_ = nullptr;  // the hero's body on the ground, kept inside its edges
};

}  // namespace game
