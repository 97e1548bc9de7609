#pragma once

#include <memory>
#include <vector>

#include "game/data/BossSkillClass.h"
#include "game/skills/SpecialSkillBase.h"

namespace game {

class SpecialSkillOwner;

// A monster's special attacks: the skills it was given (a boss by its health stages, monsters 16 and
// 17 near the hero), started on the update after they are added. It lives with the monster entity and
// keeps its skills across the entity's reuse from the pool.
class SpecialSkillManager {
public:
    explicit SpecialSkillManager(SpecialSkillOwner* monster);

    SpecialSkillOwner* owner = nullptr;
    std::vector<std::unique_ptr<SpecialSkillBase>> skills;
    std::vector<std::unique_ptr<SpecialSkillBase>> addSkills;
    std::optional<BossSkillClass> bossSkillConfig;

    // A negative first delay means the record's `cold`; a count of -1 means unlimited.
    void AddSkill(int skillId, float firstCD, int skillCount);
    void AddSkill(const std::vector<int>& skillIds, float firstCD, int skillCount);
    bool GetSkill(int skillId, SpecialSkillBase*& skill) const;
    void PlaySkill(int id, float firstCD, int skillCount);
    void PauseSkill(int id);
    // The boss stages, on every hit of a boss.
    void CheckStartSkill();
    void OnUpdate();
};

}  // namespace game
