#pragma once

#include "engine/core/Math.h"
#include "game/skills/SkillDataStruct.h"

namespace engine {
class Entity;
}

namespace game {

// What the skills ask of the running battle: the hero, the monsters they act on and the pickups they
// drop. The battle implements it and installs it while its pools exist; without one a skill acts on
// nothing but its own entity.
class SkillBattle {
public:
    virtual ~SkillBattle() = default;

    // The hero's entity, or nullptr when the battle has none.
    virtual engine::Entity* hero() const = 0;
    // The hero's animated body, which turns with its facing; nullptr when it has none.
    virtual engine::Entity* heroBody() const = 0;
    // The hero's last movement direction.
    virtual engine::Vec2 heroDirection() const = 0;

    // Monster actions. `monster` is an entity found on the monster layer; one that is no monster is
    // left alone. The hit is the one every skill deals (the same as a touched skill part's): the
    // skill damage, shown as a skill hit, and a push of `hou` units straight away from `origin`.
    virtual void hitBySkill(engine::Entity& monster, const SkillDataStruct& data, engine::Vec3 origin) = 0;
    virtual void freeze(engine::Entity& monster, float seconds) = 0;
    // Special movement `type` (6: pulled towards `point`) of the monster.
    virtual void specialMove(engine::Entity& monster, engine::Vec3 point, int type) = 0;

    // A pickup of `propId` from its pool, placed at `at` and shown.
    virtual void dropPickup(int propId, engine::Vec3 at) = 0;
};

}  // namespace game
