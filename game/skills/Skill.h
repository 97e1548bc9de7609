#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "game/skills/SkillDataStruct.h"

namespace game {

// The component of a skill entity. Stand-in: the skill behaviours come with the hero-skill issue;
// until then Play only stores what it was given and logs it.
class Skill : public engine::Component {
public:
    int skillId = 0;
    engine::EntityRef oTransform;
    SkillDataStruct skillDataStruct;

    void Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData);
};

}  // namespace game
