#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/abilities/Ability.h"

namespace game {

// How a weapon's common start departs from the plain one.
struct AttackStart {
    float scaleBonus = 0.f;  // added to the weapon's size
    CopiedStats copied;
};

// A weapon fired from a pool: each attack is a chain of entities of one pool, each started by logic
// and ended by its Attack sequence (or by its last hit). This holds what all of them share, so a
// weapon's own class says only how it aims, where it starts and how it moves:
//   logic:  startAttack (the common start), aim, beginAttack;
//   Attack: the follow-up chain (wait, next shot from the pool, wait the rest, stop, back to the pool);
//   move:   every frame while isMove, along curRoad at flay.
class PooledWeapon : public Ability {
public:
    bool isMove = false;
    bool isFilp = false;         // not read
    engine::Vec3 curRoad;        // direction of travel
    std::string spriteRenderer;  // path of the sprite child that turns to the direction; empty: none
    engine::Vec3 curEnemyVec3;   // the chosen target's position, not read
    int curAmonut = 1;           // this shot's number in its chain, 1 for the one the owner fires

    static constexpr float kFollowUpDelay = 0.2f;  // between two shots of a chain
    static constexpr float kNoWait = -1.f;         // a chain step that does not wait at all

    void update() override;
    void onDisable() override;

protected:
    // The common start: the owner's stats, curAmonut and curHitNum, placed at the owner, sprite child
    // turned back to 0, scaled, stats copied. nullptr when the shot cannot be made (a fault, told
    // once); the entity is back in its pool then.
    const AbilityDetailData* startAttack(int curSortId, AttackStart how = {});
    // Takes `direction` as the way to travel; a zero direction (no target) gives the shot up: the entity
    // goes back to its pool and false is returned, so no follow-up is made either.
    bool aimAlong(engine::Vec3 direction);
    // The nearest monster within `radius` of this entity, as a direction of length 1 (zero: none).
    engine::Vec3 getNear(float radius);
    // Turns the sprite child to the direction's angle (degrees counter-clockwise from +x).
    void turnSprite(engine::Vec3 direction);
    // Starts Attack and sets isMove.
    void beginAttack();

    // The attack's timed sequence; by default the follow-up chain with the standard spacing.
    virtual engine::Task<> Attack();
    // Waits `lead` seconds (kNoWait: none), makes the follow-up, waits `rest`, stops and returns.
    engine::Task<> followUpChain(float lead, float rest);
    // Waits `seconds`, then ends the shot: stops it and returns it to its pool.
    engine::Task<> endAfter(float seconds);
    // The chain step: the next shot of the attack while curAmonut < weapons_num.
    virtual void followUp();
    // One frame of travel while isMove.
    virtual void move(float dt);

    engine::Entity* sprite() const;
};

}  // namespace game
