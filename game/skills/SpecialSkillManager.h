#pragma once

namespace game {

class EnemyController;

// A monster's special attacks. Stand-in: the attacks come with the special-attack issue; until then
// the calls a monster makes are accepted and do nothing.
class SpecialSkillManager {
public:
    explicit SpecialSkillManager(EnemyController* monster) : owner(monster) {}

    EnemyController* owner = nullptr;

    void OnUpdate() {}
    void PlaySkill(int /*skillId*/, int /*level*/, int /*times*/) {}
    void PauseSkill(int /*skillId*/) {}
    void CheckStartSkill() {}
};

}  // namespace game
