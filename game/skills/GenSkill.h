#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "game/skills/SkillDataStruct.h"

namespace game {

// On every damaging part of a skill entity (tag "skill"): the numbers a monster that touches it
// computes its damage from.
class GenSkill : public engine::Component {
public:
    int skillId = 0;
    engine::EntityRef oTransform;  // the skill's origin: the hero or a partner
    SkillDataStruct skillDataStruct;

    void setSkillData(int sId, engine::EntityRef origin, const SkillDataStruct& data) {
        skillId = sId;
        oTransform = origin;
        skillDataStruct = data;
    }
    void setExData(const SkillDataStruct& data) { skillDataStruct = data; }
    void setSkillId(int sId) { skillId = sId; }
    void setOnwerId(engine::EntityRef origin) { oTransform = origin; }
};

}  // namespace game
