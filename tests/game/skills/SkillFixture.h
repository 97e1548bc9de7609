#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillManager.h"
#include "tests/game/battle/WorldFixture.h"

namespace game::testing {

// A battle world whose hero (at the origin, facing right) has the skill of hero `heroId`, with the
// monsters the tests place standing still.
class SkillWorldTest : public WorldTest {
protected:
    // Monster 20: 1500 health, so that no skill slays it.
    static constexpr int kSturdy = 20;

    void useHero(int heroId) {
        gm->heroId = heroId;
        player->setPlayerData();
        player->immunityTime = -1.f;
        frames(1);
    }

    // A monster that stays where it is put.
    EnemyController* still(engine::Vec3 at) {
        EnemyController* monster = spawn(kSturdy, at);
        monster->monsterData.speed = 0.0;
        return monster;
    }

    static float lost(const EnemyController* monster) { return monster->maxHp - monster->curHp; }

    // Fires the hero's skill as the hero does.
    void fire() { SkillManager::Instance().playSkill(hero->ref()); }

    engine::Entity* skillEntity() const { return SkillManager::Instance().skillObj.get(); }
    Skill* skillLogic() const {
        engine::Entity* e = skillEntity();
        return e != nullptr ? e->getComponent<Skill>() : nullptr;
    }

    static int linesWith(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace game::testing
