#include "game/skills/Skill.h"

#include "engine/core/Log.h"

namespace game {

void Skill::Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData) {
    skillId = sId;
    oTransform = origin;
    skillDataStruct = sData;
    engine::Log::info("sId == {}", sId);
}

}  // namespace game
