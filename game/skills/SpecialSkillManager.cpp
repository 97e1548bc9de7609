/*
 * Keeps one monster's special attacks in two lists and runs their timers. New skills go into
 * addSkills, and the next OnUpdate starts them and moves them to skills, where they stay. For a
 * boss, CheckStartSkill chooses which skills to add from the share of health left. Both lists are
 * searched before adding, so a skill id is held at most once.
 */
#include "game/skills/SpecialSkillManager.h"

#include "engine/core/Log.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialServices.h"
#include "game/tables/DbManager.h"

namespace game {

SpecialSkillManager::SpecialSkillManager(SpecialSkillOwner* monster) : owner(monster) {
    if (owner == nullptr) {
        engine::Log::error("monster is null");
        return;
    }
    const BossSkillClass* record = nullptr;
    // Copied into the member, so later checks need no table lookup.
    if (DbManager::Instance().GetBossSkillData(owner->specialOwnerId(), record)) bossSkillConfig = *record;
}

void SpecialSkillManager::AddSkill(int skillId, float firstCD, int skillCount) {
    SpecialSkillBase* existing = nullptr;
    // Makes repeated adding harmless: CheckStartSkill can ask for the same stage many times
    // without resetting a running timer.
    if (GetSkill(skillId, existing)) return;
    const SpecialSkillClass* record = nullptr;
    if (!DbManager::Instance().GetSpecialSkillData(skillId, record)) {
        SpecialServices::Instance().reportOnce("特殊技能 " + std::to_string(skillId) +
                                               " 在 specialSkillDB 中没有记录，已略过");
        return;
    }
    addSkills.push_back(makeSpecialSkill(*record, owner, firstCD, skillCount));
}

void SpecialSkillManager::AddSkill(const std::vector<int>& skillIds, float firstCD, int skillCount) {
    for (int id : skillIds)
        AddSkill(id, firstCD, skillCount);
}

bool SpecialSkillManager::GetSkill(int skillId, SpecialSkillBase*& skill) const {
    for (const auto* list : {&addSkills, &skills}) {
        for (const auto& s : *list) {
            if (s->id() == skillId) {
                skill = s.get();
                return true;
            }
        }
    }
    skill = nullptr;
    return false;
}

// The delay and count apply only when the skill is new; one that exists restarts with the values
// it was created with.
void SpecialSkillManager::PlaySkill(int id, float firstCD, int skillCount) {
    SpecialSkillBase* skill = nullptr;
    if (!GetSkill(id, skill)) {
        AddSkill(id, firstCD, skillCount);
    } else if (!skill->Active) {
        skill->StartSkill();
    }
}

void SpecialSkillManager::PauseSkill(int id) {
    SpecialSkillBase* skill = nullptr;
    if (GetSkill(id, skill) && skill->Active) skill->PauseSkill();
}

void SpecialSkillManager::CheckStartSkill() {
    if (owner == nullptr) return;
    if (!bossSkillConfig) {
        SpecialServices::Instance().reportOnce("首领 " + std::to_string(owner->specialOwnerId()) +
                                               " 在 bossSkillDB 中没有记录，没有特殊技能");
        return;
    }
    const float p = owner->specialOwnerHpPer();
    // The bounds are strict: 0.3 exactly belongs to the 60 stage, and full health adds nothing.
    // One list is taken per call, so a hit from 0.7 down to 0.2 passes over ps60List. Skills from
    // earlier stages keep running.
    if (p < 0.3f) {
        AddSkill(bossSkillConfig->ps30List, -1.f, -1);
    } else if (p < 0.6f) {
        AddSkill(bossSkillConfig->ps60List, -1.f, -1);
    } else if (p < 1.f) {
        AddSkill(bossSkillConfig->ps100List, -1.f, -1);
    }
}

void SpecialSkillManager::OnUpdate() {
    for (auto& skill : addSkills) {
        // PlaySkill may already have started a skill that was waiting here; starting it again
        // would reload its delay.
        if (!skill->Active) skill->StartSkill();
        skills.push_back(std::move(skill));
    }
    addSkills.clear();
    // Skills added while this loop runs land in addSkills, so the list being walked does not
    // change under it.
    for (auto& skill : skills) {
        if (skill->Active) skill->OnUpdate();
    }
}

}  // namespace game
