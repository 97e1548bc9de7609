#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EntityRef.h"
#include "game/data/SkillClass.h"
#include "game/frame/Singleton.h"
#include "game/skills/SkillDataStruct.h"

namespace game {

// The hero's special skill: its record, its numbers at the level the hero's level gives it, and its
// one skill entity, made inactive at the battle start and played at every firing.
class SkillManager : public Singleton<SkillManager> {
public:
    int skillId = 0;  // the hero's skill id, with or without a record
    SkillDataStruct skillDataStruct;
    std::optional<SkillClass> skillData;
    engine::EntityRef skillObj;

    // The battle start: the record of skill `id` and its first level.
    void setSkillData(int id);
    // Makes the hero's inactive skill entity (skills 1 to 10 only).
    void setSkillAdd();
    void upLv(int lv);
    // Fires the hero's skill with `uTransform` (the hero) as its origin.
    void playSkill(engine::EntityRef uTransform);
};

// "skill_3" is 3; none for anything but "skill_1" to "skill_10".
std::optional<int> skillIdOfName(std::string_view name);

}  // namespace game
