#pragma once

#include "engine/core/EntityRef.h"
#include "game/data/SkillClass.h"
#include "game/skills/SkillDataStruct.h"

namespace game {

// A partner's skill: the same level arithmetic as the hero's, with the record looked up by id each
// time, and the firing on the partner's own skill entity.
class OtherOnwerSkill {
public:
    SkillDataStruct skillDataStruct;
    engine::EntityRef skillObj;

    // Level `lv` of skill `id` on the numbers (level 1 starts them).
    void upLv(int id, int lv);
    // Rebuilds the numbers from level 1 up to sLv and plays skill sId on the skill entity of the
    // Partner on upTransform; nothing when that partner has none.
    void playSkillByPartner(int sId, int sLv, engine::EntityRef upTransform);

private:
    // The numbers of the last rebuild and what they were built from: the same record and level build
    // the same numbers, and reading the record's texts again would allocate at every firing.
    SkillDataStruct built_;
    const SkillClass* builtFrom_ = nullptr;
    int builtLevel_ = 0;
};

}  // namespace game
