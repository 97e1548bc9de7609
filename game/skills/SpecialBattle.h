#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Entity;
}

namespace game {

// The timed effects a beam can put on the hero; the battle maps them onto its buffs.
enum class HeroBuff : int { FrozenMove = 1, ReverseMove = 2, AddHurt = 3 };

// What the monsters' special attacks and the map skills ask of the running battle: the special-attack
// pools, the hero and its buffs, and hits on monsters. The battle implements it and installs it while its
// pools exist; without one an attack finds no entity and fires nothing.
class SpecialBattle {
public:
    virtual ~SpecialBattle() = default;

    // The hero's entity, or nullptr when the battle has none.
    virtual engine::Entity* hero() const = 0;
    // A free entity of the special-attack pool `name` (inactive), or nullptr when there is no such pool.
    virtual engine::Entity* takeSpecial(std::string_view name) = 0;
    // Back to its pool.
    virtual void releaseSpecial(engine::Entity& entity) = 0;
    // The hero takes `damage` through its normal intake.
    virtual void hurtHero(float damage) = 0;
    virtual float heroHealth() const = 0;
    // A hit of `damage` (kind 1) on `monster`; an entity that is no monster is left alone.
    virtual void hitMonster(engine::Entity& monster, float damage) = 0;
    virtual void buffHero(HeroBuff buff, float seconds, float value) = 0;
    // The world points of the screen's bottom-left corner and its size, at the hero's depth.
    virtual engine::Vec2 screenOrigin() const = 0;
    virtual engine::Vec2 screenSize() const = 0;
};

// What a special skill needs of the monster that owns it.
class SpecialSkillOwner {
public:
    virtual ~SpecialSkillOwner() = default;
    virtual int specialOwnerId() const = 0;
    virtual float specialOwnerHpPer() const = 0;
    virtual bool specialOwnerIsBoss() const = 0;
    virtual engine::Entity& specialOwnerEntity() const = 0;
};

}  // namespace game
