#pragma once

#include "game/abilities/PooledWeapon.h"

namespace game {

// The magic book: circles its owner at radius baseRadius x the weapon's size, flay radians per second,
// for ending seconds. The n books of one attack appear one frame apart, spread evenly (360 / n whole
// degrees apart). The weapon's size widens the circle, not the book.
class MBook : public PooledWeapon {
public:
    static constexpr float kAboveOwner = 5.f;  // where a book appears before its first step

    float speedT = 14.f;     // not read
    float progress = 0.f;    // the book's angle on its circle, degrees
    float baseRadius = 8.f;  // the circle's radius at size 1
    float curRadius = 0.f;   // the circle's radius

    MBook();
    using Ability::logic;
    void logic(int curSortId) override;

protected:
    MBook(int id, float radius);
    engine::Task<> Attack() override;
    void move(float dt) override;
};

}  // namespace game
