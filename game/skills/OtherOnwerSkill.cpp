/*
 * Builds the numbers of a partner's skill and fires it. playSkillByPartner runs upLv for each
 * level in turn, or copies the last rebuild, and hands the numbers to the Skill on the partner's
 * skill entity.
 */
#include "game/skills/OtherOnwerSkill.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/skills/Partner.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillLevel.h"
#include "game/skills/SkillServices.h"
#include "game/tables/DbManager.h"

namespace game {

// Levels add to what is there, so they must be applied in order from 1. Without a record the fault
// is reported and only the level number changes.
void OtherOnwerSkill::upLv(int id, int lv) {
    if (lv == 1) {
        skillDataStruct.init();
    } else {
        engine::Log::debug("other 2222222");
    }
    const SkillClass* record = DbManager::Instance().getSkillDataById(id);
    if (record == nullptr) {
        SkillServices::Instance().report(id, SkillFault::NoRecord);
        skillDataStruct.skillLV = lv;
        return;
    }
    applySkillLevel(skillDataStruct, *record, lv);
}

void OtherOnwerSkill::playSkillByPartner(int sId, int sLv, engine::EntityRef upTransform) {
    // Rebuilt from nothing at every firing, level by level (or taken from the last rebuild of the same).
    const SkillClass* record = DbManager::Instance().getSkillDataById(sId);
    // A missing record does not match here, so it goes through upLv, and is reported, at every
    // firing with a level of 1 or more.
    if (record != nullptr && record == builtFrom_ && sLv == builtLevel_) {
        skillDataStruct = built_;
    } else {
        skillDataStruct = {};
        for (int lv = 1; lv <= sLv; ++lv)
            upLv(sId, lv);
        built_ = skillDataStruct;
        builtFrom_ = record;
        builtLevel_ = sLv;
    }
    engine::Entity* owner = upTransform.get();
    const Partner* partner = owner != nullptr ? owner->getComponent<Partner>() : nullptr;
    skillObj = partner != nullptr ? partner->skillObj : engine::EntityRef{};
    engine::Entity* skill = skillObj.get();
    if (skill == nullptr) return;
    skill->setLocalPosition({0.f, 0.f, 0.f});
    skill->setActive(true);
    if (auto* logic = skill->getComponent<Skill>()) logic->Play(sId, upTransform, skillDataStruct);
}

}  // namespace game
