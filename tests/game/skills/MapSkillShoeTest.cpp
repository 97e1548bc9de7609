/*
 * Follows the shoe stomp from warning to impact: CheckPlay puts a mark at the hero's position, the
 * shoe lands there after a delay, hurts hero and monsters, and the mark is hidden again. Most
 * tests drive the skill directly; the last goes through MapLevelManager, which creates the skill
 * and decides from the monster count whether it may fire.
 */
#include <gtest/gtest.h>

#include "game/battle/MapLevelManager.h"
#include "game/skills/MapSkillShoe.h"
#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

class MapSkillShoeTest : public SpecialWorldTest {
protected:
    void SetUp() override {
        SpecialWorldTest::SetUp();
        // The manager is a singleton that outlives a test, so its skill and counts are cleared
        // both before and after.
        MapLevelManager::Instance().mapSkill.reset();
        MapLevelManager::Instance().monsterCountDic.clear();
    }
    void TearDown() override {
        MapLevelManager::Instance().mapSkill.reset();
        MapLevelManager::Instance().monsterCountDic.clear();
        SpecialWorldTest::TearDown();
    }

    engine::Entity* mark() const { return pool->specialSkillPools.at("MapSkill1").at(0); }
    engine::Entity* shoe() const { return mark()->find("shoe"); }
};

TEST_F(MapSkillShoeTest, TheMarkShowsWhereTheHeroStandsThenTheShoeLandsThenAllGoesBack) {
    hero->setPosition({6.f, 4.f, 0.f});
    // Immunity keeps the stomp from hurting the hero, who stands right on the mark.
    player->immunityTime = 100.f;
    MapSkillShoe skill(MapSkillType::shoe, 10.f, false, 500.f);
    skill.CheckPlay();
    EXPECT_TRUE(mark()->activeSelf());
    EXPECT_FALSE(shoe()->activeSelf());
    EXPECT_FLOAT_EQ(mark()->position().x, 6.f);
    EXPECT_FLOAT_EQ(mark()->position().y, 4.f);
    seconds(0.98f);
    EXPECT_FALSE(shoe()->activeSelf());  // the warning lasts at least 1 s
    seconds(1.06f);
    EXPECT_TRUE(shoe()->activeSelf());
    seconds(0.52f);
    EXPECT_FALSE(mark()->activeSelf());
}

TEST_F(MapSkillShoeTest, AStompTakesHalfTheHerosHealth) {
    frames(1);  // the hero's first frame fills its health
    player->curHp = 300.f;
    MapSkillShoe skill(MapSkillType::shoe, 10.f, false, 500.f);
    skill.CheckPlay();
    // The shoe is down by about 2.04 s, so 2.3 s covers the impact. The hero has no immunity here,
    // and 300 drops to 150.
    seconds(2.3f);
    EXPECT_FLOAT_EQ(player->curHp, 150.f);
}

TEST_F(MapSkillShoeTest, AStompDealsFiveHundredToTheMonstersUnderIt) {
    player->immunityTime = 100.f;
    EnemyController* under = spawn(20, {1.f, 0.f, 0.f});
    EnemyController* away = spawn(20, {30.f, 0.f, 0.f});
    under->monsterData.speed = away->monsterData.speed = 0.0;
    MapSkillShoe skill(MapSkillType::shoe, 10.f, false, 500.f);
    skill.CheckPlay();
    seconds(2.3f);
    // Measured as health lost, so the check holds whatever maximum monster 20 has.
    EXPECT_FLOAT_EQ(under->maxHp - under->curHp, 500.f);
    EXPECT_FLOAT_EQ(away->curHp, away->maxHp);
}

TEST_F(MapSkillShoeTest, TheCoolDownAllowsOneStompInTenSeconds) {
    player->immunityTime = 100.f;
    MapSkillShoe skill(MapSkillType::shoe, 10.f, false, 500.f);
    skill.CheckPlay();
    EXPECT_FLOAT_EQ(skill.curCD, 10.f);
    // CheckPlay is called on every frame but must do nothing until curCD runs out; the next 15
    // frames reach 10.1 s, where it fires and curCD starts from 10 again.
    for (int i = 0; i < 490; ++i) {  // 9.8 s
        frames(1);
        skill.OnUpdate();
        skill.CheckPlay();
    }
    EXPECT_GT(skill.curCD, 0.f);
    for (int i = 0; i < 15; ++i) {
        frames(1);
        skill.OnUpdate();
        skill.CheckPlay();
    }
    EXPECT_NEAR(skill.curCD, 10.f, 0.3f);  // fired again and cooling down
}

TEST_F(MapSkillShoeTest, TheWaveDirectorStompsOnlyOnACrowdedField) {
    player->immunityTime = 100.f;
    MapLevelManager& waves = MapLevelManager::Instance();
    waves.curMapId = 3;
    waves.monsterCountDic[1] = 40;
    waves.CheckMapSkill();
    ASSERT_NE(waves.mapSkill, nullptr);
    EXPECT_EQ(waves.mapSkill->skillType, MapSkillType::shoe);
    // 500 frames are 10 s of chances to fire, yet 40 monsters are not enough. The count must
    // exceed 40, so 41 brings the stomp on the next check.
    for (int i = 0; i < 50; ++i) {
        frames(10);
        waves.OnUpdate();
        waves.CheckMapSkill();
    }
    EXPECT_FALSE(mark()->activeSelf());
    waves.monsterCountDic[1] = 41;
    waves.CheckMapSkill();
    EXPECT_TRUE(mark()->activeSelf());
}

}  // namespace
}  // namespace game::testing
