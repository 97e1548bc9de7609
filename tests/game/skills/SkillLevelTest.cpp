/*
 * Checks how a skill's numbers grow with its level, without a battle world. A hand-made record is
 * put into the shared skill manager, levels are applied one call at a time, and the resulting
 * numbers are compared. Further tests cover a single upgrade step by kind, the parsing of skill
 * names, and the fault reports that are told once until the services are installed again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/skills/SkillLevel.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillServices.h"

namespace game {
namespace {

// A skill of 10 to 20 damage whose level 2 adds 5 damage and 10 points of critical chance.
SkillClass twoLevelSkill() {
    SkillClass record;
    record.id = 4;
    record.lvmax = 4;
    record.atk = "10,20";
    record.hurtand = 0.3;
    record.twohurt = 0.05;
    record.ending = 5.0;
    record.hou = 0.5;
    record.amount = 4;
    record.flay = 2.0;
    record.abandon = 1;
    // Kinds and values are paired by position: kind 1 gets 5 and kind 7 gets 10, so the damage
    // grows by 5 and the critical chance by 0.10.
    record.lvkind2 = "1,7";
    record.lvnum2 = "5,10";
    record.lvkind3 = "2,3";
    record.lvnum3 = "0.05,1";
    record.lvkind4 = "4,5,6";
    record.lvnum4 = "2,3,50";
    return record;
}

// Fills the manager directly, with no database lookup. The tests share this one instance, so they
// rely on upLv(1) to reset the numbers an earlier test left behind.
SkillManager& heroSkill(const SkillClass& record) {
    SkillManager& manager = SkillManager::Instance();
    manager.skillId = record.id;
    manager.skillData = record;
    manager.upLv(1);
    return manager;
}

TEST(SkillLevelTest, LevelOneTakesTheRecordsValues) {
    SkillManager& manager = heroSkill(twoLevelSkill());
    const SkillDataStruct& data = manager.skillDataStruct;
    EXPECT_TRUE(data.isStart);
    EXPECT_EQ(data.skillId, 4);
    EXPECT_EQ(data.skillLV, 1);
    EXPECT_FLOAT_EQ(data.minAtk, 10.f);
    EXPECT_FLOAT_EQ(data.maxAtk, 20.f);
    EXPECT_FLOAT_EQ(data.hurtand, 0.3f);
    EXPECT_FLOAT_EQ(data.twohurt, 0.05f);
    EXPECT_FLOAT_EQ(data.ending, 5.f);
    EXPECT_FLOAT_EQ(data.hou, 0.5f);
    EXPECT_FLOAT_EQ(data.flay, 2.f);
    EXPECT_EQ(data.abandon, 1);
    EXPECT_EQ(data.weapons_num, 4);
    // The range is a factor that starts at 1 and has no field in the record set up here.
    EXPECT_FLOAT_EQ(data.weapon_range, 1.f);
    EXPECT_FLOAT_EQ(data.exAtk, 0.f);
}

TEST(SkillLevelTest, LevelTwoAddsItsPairsToLevelOne) {
    SkillManager& manager = heroSkill(twoLevelSkill());
    manager.upLv(2);
    const SkillDataStruct& data = manager.skillDataStruct;
    EXPECT_EQ(data.skillLV, 2);
    EXPECT_FLOAT_EQ(data.exAtk, 5.f);
    // The upgrade value counts in percent: 0.05 + 10 / 100 = 0.15.
    EXPECT_FLOAT_EQ(data.twohurt, 0.15f);
    // Its hits: 5 more than the 10 to 20 of the range.
    EXPECT_FLOAT_EQ(data.exAtk + data.minAtk, 15.f);
    EXPECT_FLOAT_EQ(data.exAtk + data.maxAtk, 25.f);
}

TEST(SkillLevelTest, TheSameLevelTwiceChangesNothing) {
    SkillManager& manager = heroSkill(twoLevelSkill());
    manager.upLv(2);
    engine::LogCapture log;
    // Applied a second time, the pairs would give 10 extra damage and a chance of 0.25. The repeat
    // must also stay silent in the log.
    manager.upLv(2);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.exAtk, 5.f);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.twohurt, 0.15f);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SkillLevelTest, LevelsAddUpInOrder) {
    SkillManager& manager = heroSkill(twoLevelSkill());
    manager.upLv(2);
    manager.upLv(3);
    manager.upLv(4);
    const SkillDataStruct& data = manager.skillDataStruct;
    EXPECT_FLOAT_EQ(data.exAtk, 5.f);
    EXPECT_FLOAT_EQ(data.twohurt, 0.15f);
    // Kind 2 lowers its number while the others raise theirs: 0.3 - 0.05 = 0.25. Level 4 then
    // gives 0.5 + 2 = 2.5, 4 + 3 = 7 and 1 + 50 / 100 = 1.5.
    EXPECT_FLOAT_EQ(data.hurtand, 0.25f);
    EXPECT_FLOAT_EQ(data.ending, 6.f);
    EXPECT_FLOAT_EQ(data.hou, 2.5f);
    EXPECT_EQ(data.weapons_num, 7);
    EXPECT_FLOAT_EQ(data.weapon_range, 1.5f);
}

TEST(SkillLevelTest, SkippingALevelAppliesOnlyTheOneReached) {
    SkillManager& manager = heroSkill(twoLevelSkill());
    // The manager adds only the pairs of the level it is given, so a caller who wants the full sum
    // must go through the levels in order. Partners differ here: their firing sums from level 1
    // each time.
    manager.upLv(3);
    const SkillDataStruct& data = manager.skillDataStruct;
    EXPECT_EQ(data.skillLV, 3);
    EXPECT_FLOAT_EQ(data.exAtk, 0.f);  // level 2's pairs never came
    EXPECT_FLOAT_EQ(data.twohurt, 0.05f);
    EXPECT_FLOAT_EQ(data.hurtand, 0.25f);
    EXPECT_FLOAT_EQ(data.ending, 6.f);
}

TEST(SkillLevelTest, ALevelAboveTheTopOnlyRecordsTheLevel) {
    SkillClass record = twoLevelSkill();
    // The record still carries texts for levels 3 and 4, so it is the top level and not a missing
    // text that stops the upgrade.
    record.lvmax = 2;
    SkillManager& manager = heroSkill(record);
    manager.upLv(2);
    // A copy, because the manager's struct changes with the next call.
    SkillDataStruct before = manager.skillDataStruct;
    manager.upLv(3);
    EXPECT_EQ(manager.skillDataStruct.skillLV, 3);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.hurtand, before.hurtand);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.ending, before.ending);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.exAtk, before.exAtk);
}

TEST(SkillLevelTest, EachUpgradeKindChangesItsOwnNumber) {
    struct Case {
        int kind;
        float value;
        // A pointer to a member lets one loop check a different field in each row.
        float SkillDataStruct::*field;
        float expected;
    };
    const Case cases[] = {
        {1, 5.f, &SkillDataStruct::exAtk, 5.f},          {2, 0.1f, &SkillDataStruct::hurtand, 0.2f},
        {3, 1.5f, &SkillDataStruct::ending, 3.5f},       {4, 2.f, &SkillDataStruct::hou, 3.f},
        {6, 50.f, &SkillDataStruct::weapon_range, 1.5f}, {7, 10.f, &SkillDataStruct::twohurt, 0.15f},
    };
    for (const Case& c : cases) {
        SkillDataStruct data;
        data.hurtand = 0.3f;
        data.ending = 2.f;
        data.hou = 1.f;
        data.weapon_range = 1.f;
        data.twohurt = 0.05f;
        applySkillUpgrade(data, c.kind, c.value);
        EXPECT_FLOAT_EQ(data.*c.field, c.expected) << "kind " << c.kind;
    }
    SkillDataStruct amount;
    // The fraction is cut off and not rounded, since rounding 2.7 would give 3.
    applySkillUpgrade(amount, 5, 2.7f);  // an amount is whole
    EXPECT_EQ(amount.weapons_num, 2);
    SkillDataStruct other;
    // Kind 9 is not a known upgrade and must leave the numbers alone.
    applySkillUpgrade(other, 9, 5.f);
    EXPECT_FLOAT_EQ(other.exAtk, 0.f);
    EXPECT_EQ(other.weapons_num, 0);
}

TEST(SkillLevelTest, ABrokenLevelTextIsLoggedAndLeavesTheNumbers) {
    SkillClass record = twoLevelSkill();
    record.lvnum2 = "5";  // one value for two kinds
    SkillManager& manager = heroSkill(record);
    engine::LogCapture log;
    manager.upLv(2);
    // The level is recorded even though its text cannot be used. None of it is applied, not even
    // the 5 that would pair with kind 1.
    EXPECT_EQ(manager.skillDataStruct.skillLV, 2);
    EXPECT_FLOAT_EQ(manager.skillDataStruct.exAtk, 0.f);
    bool told = false;
    for (const auto& line : log.lines())
        told = told || line.find("lvnum2") != std::string::npos;
    EXPECT_TRUE(told);
}

// The whole name must match, without leading zeros or trailing text. That also keeps out
// "skill_100", the name of the pepper's flame on the hero.
TEST(SkillLevelTest, OnlySkillOneToTenNamesASkill) {
    EXPECT_EQ(skillIdOfName("skill_1"), 1);
    EXPECT_EQ(skillIdOfName("skill_10"), 10);
    for (const char* bad :
         {"skill_0", "skill_11", "skill_100", "skill_", "skill1", "skill_3a", "Skill_3", "skill_03"})
        EXPECT_FALSE(skillIdOfName(bad)) << bad;
}

TEST(SkillLevelTest, AFaultIsToldOncePerSkillAndDetail) {
    SkillServices& services = SkillServices::Instance();
    services.install(nullptr);
    EXPECT_TRUE(services.report(3, SkillFault::MissingChild, "yan0"));
    EXPECT_FALSE(services.report(3, SkillFault::MissingChild, "yan0"));
    EXPECT_TRUE(services.report(3, SkillFault::MissingChild, "yan1"));
    EXPECT_TRUE(services.report(4, SkillFault::MissingChild, "yan0"));
    // Installing the services clears the memory of what was told, so the same fault is reported
    // afresh.
    services.install(nullptr);  // a new battle tells them again
    EXPECT_TRUE(services.report(3, SkillFault::MissingChild, "yan0"));
}

}  // namespace
}  // namespace game
