#pragma once

#include "game/abilities/PooledWeapon.h"

namespace engine {
class Animator;
class CircleCollider;
class Rigidbody;
class Sprite;
}  // namespace engine

namespace game {

// The doodle: tossed from the owner by an impulse of its body, it flies for 0.6 s, then sits and
// hurts everything in its area (its circle collider, tagged "ability Multi Hit") until its life of
// ending seconds is over. The monsters deal the repeated area damage on one shared timer. The first
// doodle of an attack aims at the nearest monster within 40 units of the owner and is not thrown
// without one; the later ones fly in random directions.
class Doodle : public PooledWeapon {
public:
    static constexpr float kSearchRadius = 40.f;
    static constexpr float kFlight = 0.6f;  // seconds from the toss until the area hurts

    engine::Sprite* sprite = nullptr;            // its own sprite (spriteRenderer names no child)
    engine::Animator* anim = nullptr;            // bool "isAttack" while the area hurts
    engine::Entity* bgNode = nullptr;            // its first child: the area effect
    engine::CircleCollider* circle2D = nullptr;  // the area
    engine::Rigidbody* body = nullptr;           // tossed by an impulse

    Doodle();
    using Ability::logic;
    void logic(int curSortId) override;
    void awake() override;
    // The direction of this doodle's toss, of length 1; zero when the first doodle finds no monster.
    engine::Vec3 fireVec();

protected:
    explicit Doodle(int id);
    // The toss; false when the doodle was given up (a fault, or no monster for the first one).
    bool toss(int curSortId);
    engine::Task<> Attack() override;

private:
    // isFilp: thrown to the -x side, where the sprite is drawn unflipped.
    void face(bool left);
};

}  // namespace game
