#pragma once

#include <vector>

#include "game/abilities/GuardingWeapon.h"

namespace engine {
class CircleCollider;
class Collider;
class Entity;
class Sprite;
}  // namespace engine

namespace game {

// The laurel on its owner: ready (the child "laurel" shown, its collider on) until a monster touches
// it; then guarding for ending seconds (the hero immune, the laurel half transparent); then hidden for
// its cool-down, which only the passives' CD shortens; then ready again. Once level-ups have given it
// exAtk, each touch also bursts on the monsters around it; from level 6 a burst that finishes a
// monster, or finds none, makes the laurel ready again at once.
class Laurel : public GuardingWeapon {
public:
    static constexpr float kBurstRadius = 3.5f;
    static constexpr float kCriticalBurst = 1000.f;
    static constexpr float kBurst = 500.f;
    static constexpr int kBurstHitType = 3;  // the large damage number
    static constexpr int kQuickReadyLevel = 6;

    float curTime = 0.f;                       // seconds in the current phase
    bool isStart = false;                      // guarding
    bool isCD = false;                         // cooling down
    engine::Sprite* spriteRenderer = nullptr;  // of the child "laurel"
    engine::CircleCollider* cir2D = nullptr;   // of the child "laurel"
    engine::Entity* laurel = nullptr;          // the child "laurel"
    AbilityDetailData curData;                 // the owner's stats, read at each level and each touch

    Laurel();
    using Ability::logic;
    void logic(int lv) override;
    void awake() override;
    void update() override;
    // A monster has touched the laurel: guard, and burst when the laurel has exAtk. Ignored unless ready.
    void setStart();
    // The burst on the monsters within 3.5 units.
    void attackCir();

private:
    // The burst's monsters, copied from the shared query buffer so that a hit cannot disturb the loop;
    // kept for the next burst, so that bursting allocates nothing once warm.
    std::vector<engine::Collider*> burstTargets_;

    void ready();
    void setImmune(bool immune);
    void setAlpha(float alpha);
};

}  // namespace game
