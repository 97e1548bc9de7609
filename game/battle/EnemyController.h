#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "game/abilities/WeaponTarget.h"
#include "game/data/MonsterClass.h"
#include "game/frame/MyGame.h"
#include "game/skills/SkillDataStruct.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialSkillManager.h"

namespace engine {
class Animator;
class BoxCollider;
class Image;
class Material;
class Rigidbody;
class Sprite;
class SpriteMask;
}  // namespace engine

namespace game {

class Ability;
class GenSkill;
class Player;
class gameManager;

// Every monster: chases the hero (or moves as a wave or skill says), hurts it on contact, takes hits
// from weapons, skills and pickups, flashes, is knocked back, shows its damage numbers, dies, drops and
// goes back to its pool. Monsters come only from the pool and are never destroyed during a battle.
class EnemyController : public engine::Component, public WeaponTarget, public SpecialSkillOwner {
public:
    // Hit-number sizes.
    static constexpr int kNormalHit = 1;
    static constexpr int kCriticalHit = 2;
    static constexpr int kSkillHit = 3;
    // Colliders farther from the hero than this (squared: about 51 units) are off.
    static constexpr float kColliderRangeSqr = 2600.f;

    engine::Material* material = nullptr;
    float effectTimer = 0.f;
    engine::TweenHandle t1, t2;
    Player* playerLogic = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::Sprite* spriteRenderer = nullptr;
    float playerHitTime = 0.2f;
    float curHp = 0.f;
    float maxHp = 0.f;
    float doodleAttackTime = 0.f;
    // Hit timer per weapon id, for continuous-contact weapons. Indexed by id (the weapon ids run from
    // 1 to 32) rather than a tree, so a monster's first touch by a new weapon allocates nothing.
    static constexpr int kWeaponIds = 33;
    std::array<float, kWeaponIds> abilityTimeDic{};
    float& abilityTimer(int weaponId);
    float skillDisTime = 0.f;
    float propDisTime = 0.f;
    gameManager* gm = nullptr;
    engine::EntityRef player;
    engine::EntityRef canvas;
    engine::Image* hpBar = nullptr;
    int monsterId = 0;
    MonsterClass monsterData;
    bool isHit = false;
    int moveType = 0;
    int agoMoveType = 0;
    bool isStartSpecailMove = false;
    engine::Vec3 specailMoveVector3;
    engine::Vec3 specailMoveStartVector3;
    bool facingRight = true;
    engine::Animator* myAnimator = nullptr;
    engine::SpriteMask* spriteMask = nullptr;
    engine::EntityRef maskSpr;
    bool isMove = true;
    int monsterState = static_cast<int>(MyGame::MONSTER_STATE::NORMAL);
    float frozenTime = 0.f;
    // Kept inside the monster: its update asks it every frame, and memory of its own would be a cache miss.
    std::optional<SpecialSkillManager> specialSkill;
    engine::BoxCollider* boxCollider2D = nullptr;
    bool isDropProp = false;
    float timer_skilla = 0.f;
    int useNum_skillb = 0;

    EnemyController();
    ~EnemyController() override;

    // How many of the 100 drop rolls (0 to 99) give the normal drop: ceil(probability x 100).
    static int dropChances(double probability);

    bool isDie() const { return curHp <= 0.f; }
    bool IsBoss() const { return hasRecord_ && monsterData.spx == 9; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(engine::Entity& other) override;
    void onCollisionStay(engine::Entity& other) override;
    void onTriggerEnter(engine::Entity& other) override;
    void onTriggerStay(engine::Entity& other) override;

    void setSpecailMove(engine::Vec3 point, int type);
    void frozen(float uFrozenTime);
    // `weapon` is the weapon entity that dealt the hit, if one did (see hit).
    void playHit(float damage, int type, const Ability* weapon = nullptr);
    // What a weapon that hurts directly (the laurel's burst) sees of the monster.
    float health() const override { return curHp; }
    void takeWeaponHit(const Ability& weapon, float damage, int type) override;
    void pushAwayFrom(engine::Vec3 from, float distance) override;
    // A hero skill's hit, by a touched skill part or an area skill: the skill damage (extra damage plus
    // a roll in the range, doubled on a critical roll), shown as a skill hit, and a push of `hou` units
    // straight away from `origin`.
    void takeSkillHit(const SkillDataStruct& data, engine::Vec3 origin);
    float GetHpPer() const;
    // What its special attacks see of it.
    int specialOwnerId() const override { return monsterId; }
    float specialOwnerHpPer() const override { return GetHpPer(); }
    bool specialOwnerIsBoss() const override { return IsBoss(); }
    engine::Entity& specialOwnerEntity() const override { return entity(); }
    void resumeAni();
    void pauseAni();
    void stopAni();
    // Every hit ends here. What it deals is what the health loses: never more than was left, nothing
    // to a monster already dead. The statistics count that, to the weapon when the hero owns `weapon`.
    void hit(engine::Vec3 reactVec, float damage, int type, const Ability* weapon = nullptr);
    void playDie();
    void dropItem();
    void HurtEffect();
    void Move();
    void CheckRange();

private:
    // Contact routes (EnemyHits.cpp).
    void contactHero(engine::Entity& hero);
    void weaponEnter(engine::Entity& other);
    void weaponStay(engine::Entity& other);
    void skillEnter(engine::Entity& other);
    void skillStay(engine::Entity& other);
    float weaponDamage(const Ability& weapon, int& type) const;
    float skillDamage(const SkillDataStruct& data) const;
    void showDamageNumber(float damage, int type);

    // Movement (EnemyMove.cpp).
    engine::Vec3 heroPosition() const;
    void step(engine::Vec3 direction, float speed, bool turn);
    void face(float dx);
    engine::Task<> specialMoveEnd(int type);
    engine::Task<> hitReaction();
    engine::Task<> deathWait();

    bool hasRecord_ = false;
};

}  // namespace game
