#pragma once

#include "engine/core/EntityRef.h"
#include "game/frame/Singleton.h"

namespace game {

// The hero's special skill. Stand-in: levels, the skill entity and its firing come with the
// hero-skill issue; until then each call is logged and remembered.
class SkillManager : public Singleton<SkillManager> {
public:
    int skillId = 0;
    int skillLv = 0;

    void setSkillData(int id);
    void setSkillAdd();
    void upLv(int lv);
    void playSkill(engine::EntityRef uTransform);
};

}  // namespace game
