#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/skills/SkillServices.h"
#include "tests/game/skills/SkillFixture.h"

namespace game {
namespace {

// Broken skill content: a skill id without a record, and templates that are broken (skill 1), lack
// children (skill 3, without "yan2" and "fire2") or lack the Skill component (skill 6).
class SkillFaultTest : public testing::SkillWorldTest {
protected:
    std::vector<std::filesystem::path> resourceRoots() const override {
        return {GAME_SKILLS_FIXTURES "/broken", HORDE_CONTENT_DIR};
    }
};

TEST_F(SkillFaultTest, ASkillWithoutARecordIsToldOnceAndLeftOut) {
    engine::LogCapture log;
    SkillManager& skills = SkillManager::Instance();
    for (int battle = 0; battle < 2; ++battle) {
        skills.setSkillData(42);
        skills.setSkillAdd();
    }
    EXPECT_EQ(linesWith(log, "技能 42 在 skillDB 中没有记录"), 1);
    EXPECT_FALSE(skills.skillObj);
    fire();
    frames(5);
    EXPECT_EQ(skills.skillDataStruct.skillLV, 1);
}

TEST_F(SkillFaultTest, ABrokenTemplateIsToldOnceAndTheSkillIsLeftOut) {
    engine::LogCapture log;
    SkillServices::Instance().install(SkillServices::Instance().battle);  // a new battle tells it anew
    useHero(1);
    useHero(1);
    EXPECT_EQ(linesWith(log, "技能 1 没有模板"), 1);
    EXPECT_EQ(skillEntity(), nullptr);
    EnemyController* monster = still({23.f, 4.f, 0.f});
    fire();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(lost(monster), 0.f);
}

TEST_F(SkillFaultTest, ATemplateWithoutTheSkillComponentIsLeftOut) {
    engine::LogCapture log;
    SkillServices::Instance().install(SkillServices::Instance().battle);
    useHero(6);
    useHero(6);
    EXPECT_EQ(linesWith(log, "技能 6 模板没有 Skill 组件"), 1);
    EXPECT_EQ(skillEntity(), nullptr);
    fire();
    frames(5);
}

TEST_F(SkillFaultTest, MissingPartsAreToldOnceAndTheRestRuns) {
    useHero(3);
    EnemyController* monster = still({12.f, 0.f, 0.f});  // on cat 0's run
    frames(1);
    engine::LogCapture log;
    fire();
    seconds(3.f);
    fire();
    seconds(1.f);
    EXPECT_EQ(linesWith(log, "技能 3 模板缺少子节点 yan2"), 1);
    EXPECT_GT(lost(monster), 0.f);
}

}  // namespace
}  // namespace game
