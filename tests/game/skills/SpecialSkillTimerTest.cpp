/*
 * Checks when special skills start, repeat, pause and stop, mostly by reading curCount, the number
 * of firings so far. Some tests build a manager on a fake owner and update it by hand after each
 * frame, while others spawn a monster and let it start its own skill. A new skill waits in
 * addSkills until the next update, so a manager needs one update before a firing can be expected.
 * Frame counts rest on 0.02 s per frame, so 145 frames are 2.9 s.
 */
#include <gtest/gtest.h>

#include "game/skills/SpecialServices.h"
#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

using SpecialSkillTimerTest = SpecialWorldTest;

TEST_F(SpecialSkillTimerTest, ASkillAddedInAFrameStartsOnTheNextUpdateAndFiresAtOnceWithNoFirstDelay) {
    FakeOwner owner(*body, 16, false);
    SpecialSkillManager manager(&owner);
    manager.PlaySkill(1, 0.f, -1);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(manager.GetSkill(1, skill));
    EXPECT_FALSE(skill->Active);
    EXPECT_EQ(manager.addSkills.size(), 1u);

    // One update moves the skill from addSkills to skills, makes it active and, as its first delay
    // is 0, also fires it.
    framesWith(manager, 1);
    EXPECT_TRUE(skill->Active);
    EXPECT_EQ(skill->curCount, 1);
    EXPECT_TRUE(manager.addSkills.empty());
    EXPECT_EQ(manager.skills.size(), 1u);
}

TEST_F(SpecialSkillTimerTest, MonsterSixteensVolleyRepeatsEveryColdPausesAndResumesWithoutDelay) {
    FakeOwner owner(*body, 16, false);
    SpecialSkillManager manager(&owner);
    manager.PlaySkill(1, 0.f, -1);  // cold 3
    framesWith(manager, 1);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(manager.GetSkill(1, skill));
    EXPECT_EQ(skill->curCount, 1);
    framesWith(manager, 145);  // 2.9 s
    EXPECT_EQ(skill->curCount, 1);
    // The first firing came in the very first update. Since then 145 frames made 2.9 s, short of
    // the cold of 3, and these 10 bring it to 3.1 s.
    framesWith(manager, 10);
    EXPECT_EQ(skill->curCount, 2);

    manager.PauseSkill(1);
    EXPECT_FALSE(skill->Active);
    // 400 frames are 8 s, room for two more firings if the pause did not hold.
    framesWith(manager, 400);
    EXPECT_EQ(skill->curCount, 2);

    // Playing a paused skill wakes the object the manager already holds, so the pointer taken
    // earlier still serves. It turns active at once, without waiting for an update, and fires in
    // the next one.
    manager.PlaySkill(1, 0.f, -1);
    EXPECT_TRUE(skill->Active);
    framesWith(manager, 1);
    EXPECT_EQ(skill->curCount, 3);
}

TEST_F(SpecialSkillTimerTest, MonsterSeventeensBeamFiresTwiceAndNeverAgain) {
    FakeOwner owner(*body, 17, false);
    SpecialSkillManager manager(&owner);
    manager.PlaySkill(16, 0.f, 2);  // cold 8
    framesWith(manager, 1);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(manager.GetSkill(16, skill));
    EXPECT_EQ(skill->curCount, 1);
    framesWith(manager, 395);  // 7.9 s
    EXPECT_EQ(skill->curCount, 1);
    framesWith(manager, 10);
    EXPECT_EQ(skill->curCount, 2);
    // 1000 frames are 20 s, enough for two more colds of 8 s, so only the limit of 2 given to
    // PlaySkill keeps the count down.
    framesWith(manager, 1000);
    EXPECT_EQ(skill->curCount, 2);
}

TEST_F(SpecialSkillTimerTest, FiringsAreCountedByMonsterAndSkillUntilTheNextBattle) {
    FakeOwner beamer(*body, 17, false);
    FakeOwner boss(*world().createEntity("boss"), 21, true);
    SpecialSkillManager beams(&beamer);
    SpecialSkillManager volleys(&boss);
    beams.PlaySkill(16, 0.f, 2);     // cold 8: fires at once and 8 s later
    volleys.PlaySkill(1, 0.f, -1);   // cold 3
    for (int i = 0; i < 500; ++i) {  // 10 s
        frames(1);
        beams.OnUpdate();
        volleys.OnUpdate();
    }
    SpecialServices& services = SpecialServices::Instance();
    // The outer key is the monster's id and the inner one the skill's. In 10 s the volley fires at
    // about 0, 3, 6 and 9 s, four times, and the beam at 0 and 8 s.
    const std::map<int, std::map<int, int>> expected{{17, {{16, 2}}}, {21, {{1, 4}}}};
    EXPECT_EQ(services.firings, expected);
    // The battle's end leaves them to be read; the next battle starts from none.
    SpecialBattle* running = services.battle;
    // Installing null ends the battle but keeps the counts; it is installing a battle that clears
    // them. Putting the running one back also restores what the test took away.
    services.install(nullptr);
    EXPECT_EQ(services.firings, expected);
    services.install(running);
    EXPECT_TRUE(services.firings.empty());
}

TEST_F(SpecialSkillTimerTest, ANegativeFirstDelayWaitsTheRecordsCold) {
    FakeOwner owner(*body, 21, true);
    SpecialSkillManager manager(&owner);
    manager.AddSkill(9, -1.f, -1);  // cold 6
    framesWith(manager, 1);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(manager.GetSkill(9, skill));
    // The given -1 is replaced by the record's cold of 6. With 291 frames, 5.82 s, nothing has
    // fired, and with 306, 6.12 s, the first firing is done.
    EXPECT_FLOAT_EQ(skill->firstCD, 6.f);
    framesWith(manager, 290);
    EXPECT_EQ(skill->curCount, 0);
    framesWith(manager, 15);
    EXPECT_EQ(skill->curCount, 1);
}

TEST_F(SpecialSkillTimerTest, MonsterSixteenStartsItsVolleyAfterThreeSecondsNearTheHero) {
    player->immunityTime = 100.f;
    EnemyController* monster = spawn(16, {6.f, 0.f, 0.f});
    monster->monsterData.speed = 0.0;
    seconds(2.9f);
    SpecialSkillBase* skill = nullptr;
    // The monster's manager does not hold the skill at all before the monster starts it, so the
    // lookup itself must fail at 2.9 s.
    EXPECT_FALSE(monster->specialSkill->GetSkill(1, skill));
    seconds(0.2f);
    ASSERT_TRUE(monster->specialSkill->GetSkill(1, skill));
    EXPECT_EQ(skill->curCount, 1);
    EXPECT_FALSE(active("AHL").empty());
    monster->entity().setPosition({40.f, 0.f, 0.f});  // the hero is out of reach: the volley pauses
    seconds(0.1f);
    // A pause leaves the skill in the manager, so the pointer found above can still be read.
    EXPECT_FALSE(skill->Active);
}

TEST_F(SpecialSkillTimerTest, MonsterSeventeenBeamsTwiceWhenTheHeroIsInItsRow) {
    player->immunityTime = 100.f;
    // Two units above the hero still counts as its row, and the beam fires within 0.1 s, without
    // the three seconds monster 16 waits.
    EnemyController* monster = spawn(17, {20.f, 2.f, 0.f});
    monster->monsterData.speed = 0.0;
    seconds(0.1f);
    SpecialSkillBase* skill = nullptr;
    ASSERT_TRUE(monster->specialSkill->GetSkill(16, skill));
    // The test passes no count, so this limit of 2 is set by the monster.
    EXPECT_EQ(skill->skillCount, 2);
    EXPECT_EQ(skill->curCount, 1);
}

TEST_F(SpecialSkillTimerTest, SkillKindsFollowTheirIds) {
    FakeOwner owner(*body, 21, true);
    SpecialSkillManager manager(&owner);
    struct Case {
        int id;
        bool volley, fan, beam;
    };
    const Case cases[] = {{1, true, false, false},  {4, true, false, false},  {9, false, true, false},
                          {10, false, true, false}, {16, false, false, true}, {19, false, false, true}};
    // Each row has one true flag, so a skill must be of its own kind and of neither other kind.
    // AddSkill builds the object at once, so no update is needed before the casts.
    for (const Case& c : cases) {
        manager.AddSkill(c.id, 0.f, -1);
        SpecialSkillBase* skill = nullptr;
        ASSERT_TRUE(manager.GetSkill(c.id, skill)) << c.id;
        EXPECT_EQ(dynamic_cast<ContinueBullet*>(skill) != nullptr, c.volley) << c.id;
        EXPECT_EQ(dynamic_cast<SectorBullet*>(skill) != nullptr, c.fan) << c.id;
        EXPECT_EQ(dynamic_cast<Beam*>(skill) != nullptr, c.beam) << c.id;
    }
}

}  // namespace
}  // namespace game::testing
