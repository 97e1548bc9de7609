/*
 * Checks that bad data or a missing owner leaves the special skills idle, and that a repeated
 * fault is logged once. Three tests repeat the faulty step and count the log lines holding a
 * telling word, so the capture is set up before the first fault.
 */
#include <gtest/gtest.h>

#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

using SpecialFaultTest = SpecialWorldTest;

TEST_F(SpecialFaultTest, AnUnknownSkillIdIsToldOnceAndLeftOut) {
    FakeOwner owner(*body, 21, true);
    SpecialSkillManager manager(&owner);
    engine::LogCapture log;
    // Id 999 is tried three times through two overloads and may leave one line, while the valid id
    // 1 between them is still added.
    manager.AddSkill(std::vector<int>{999, 1, 999}, -1.f, -1);
    manager.AddSkill(999, -1.f, -1);
    EXPECT_EQ(ids(manager), (std::vector<int>{1}));
    EXPECT_EQ(linesWith(log, "999"), 1);
}

TEST_F(SpecialFaultTest, ABossWithNoSkillListIsToldOnceAndFightsOn) {
    FakeOwner owner(*body, 20, true);  // no boss-skill row
    SpecialSkillManager manager(&owner);
    owner.hpPer = 0.2f;
    engine::LogCapture log;
    manager.CheckStartSkill();
    manager.CheckStartSkill();
    framesWith(manager, 5);
    EXPECT_TRUE(ids(manager).empty());
    EXPECT_EQ(linesWith(log, "bossSkillDB"), 1);
}

TEST_F(SpecialFaultTest, ASkillNamingNoPoolFiresNothingAndIsToldOnce) {
    FakeOwner owner(*body, 21, true);
    SpecialSkillClass broken;
    broken.id = 3;
    broken.nme = "NoSuchPool";
    broken.num = 2;
    broken.cold = 1;
    engine::LogCapture log;
    // Four firings by three kinds of attack share one log line, so the fault is remembered by more
    // than the single attack object.
    ContinueBullet volley(broken, &owner, 0.f, -1);
    volley.Handler();
    seconds(1.f);
    volley.Handler();
    seconds(1.f);
    SectorBullet fan(broken, &owner, 0.f, -1);
    fan.Handler();
    Beam beam(broken, &owner, 0.f, -1);
    beam.Handler();
    EXPECT_EQ(linesWith(log, "NoSuchPool"), 1);
}

TEST_F(SpecialFaultTest, AManagerWithoutAMonsterStaysEmpty) {
    engine::LogCapture log;
    // The constructor itself logs the null owner, so the capture must already exist.
    SpecialSkillManager manager(nullptr);
    EXPECT_TRUE(log.contains("monster is null"));
    manager.CheckStartSkill();
    manager.OnUpdate();
    EXPECT_TRUE(ids(manager).empty());
}

}  // namespace
}  // namespace game::testing
