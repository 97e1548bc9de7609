#include "game/skills/SkillManager.h"

#include "engine/core/Log.h"

namespace game {

void SkillManager::setSkillData(int id) {
    skillId = id;
    upLv(1);
}

void SkillManager::setSkillAdd() {
    engine::Log::debug("SkillManager setSkillAdd skillId == {}", skillId);
}

void SkillManager::upLv(int lv) {
    skillLv = lv;
    engine::Log::debug("SkillManager upLv == {}", lv);
}

void SkillManager::playSkill(engine::EntityRef /*uTransform*/) {
    engine::Log::info("SkillManager playSkill skillId == {}", skillId);
}

}  // namespace game
