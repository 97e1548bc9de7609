#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "game/skills/SkillDataStruct.h"

namespace engine {
class BoxCollider;
}

namespace game {

// The component of a skill entity. Stand-in: the skill behaviours come with the hero-skill issue;
// until then Play only stores what it was given and logs it, and the entity's box collider stays off
// (a skill switches it on when it runs), so a skill entity hurts nothing yet.
class Skill : public engine::Component {
public:
    engine::BoxCollider* boxCollider2D = nullptr;
    int skillId = 0;
    engine::EntityRef oTransform;
    SkillDataStruct skillDataStruct;

    void awake() override;
    void Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData);
};

}  // namespace game
