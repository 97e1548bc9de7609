#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/physics/Queries.h"
#include "game/data/PropClass.h"

namespace engine {
class CircleCollider;
class Sprite;
}  // namespace engine

namespace game {

class Player;

// A pickup on the ground (experience, gold, healing and the special ones). When the hero or a
// partner comes near it flies to where the hero stands; touching the hero applies its effect and it
// goes back to the pool.
class Prop : public engine::Component {
public:
    // Pickup kinds.
    enum Kind { kExp = 1, kGold, kHeal, kFreeze, kPepper, kMagnet, kLuck, kBomb, kTreasureBox };
    static constexpr float kAreaRadius = 40.f;  // freeze and bomb reach
    static constexpr float kBombDamage = 3000.f;
    static constexpr float kFlightUnitsPerSecond = 100.f;

    float soulAmount = 0.f;
    float getRange = 1.f;    // the hero's centre at most this far collects it
    float baseRadius = 3.f;  // of the circular trigger, before the pick-up talent
    bool isMove = false;
    engine::Sprite* spriteRenderer = nullptr;
    static const PropClass kNoProp;        // stands for an id the table lacks (a data error)
    const PropClass* propData = &kNoProp;  // the table's record, never copied
    Player* player = nullptr;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Entity& other) override { touched(other); }
    void onTriggerStay(engine::Entity& other) override { touched(other); }

    void setData(int propId);
    void setRadius(float curRadius);
    void frozen(float time);
    void pepperAtk();
    void getAllExp();
    void destroyAllMonster();
    void getTreasureBox();
    static bool isExp(const engine::Entity& e);
    void setMoveEnd() { isMove = false; }

    // Starts the flight to the hero's position of this moment: min(d / 100, 1) seconds, linear.
    void flyToHero();

private:
    void touched(engine::Entity& other);
    void collect();
    Player* hero();
    engine::CircleCollider* trigger();
    // The monsters' colliders within the area reach of the hero, as of the last physics step.
    const std::vector<engine::CastHit>& monstersNearHero();

    engine::TweenHandle flight_;
};

}  // namespace game
