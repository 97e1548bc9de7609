/*
 * Checks how talents and hero bonuses turn table rows into the properties of a bonus record. Both
 * managers are singletons that look rows up in DbManager, so a test writes the table first, then
 * calls init, which also clears the record left by the test before. TalentManager takes its id and
 * level pairs in init, while HeroTalentManager gets its heroes one by one through addHeroTalent.
 * In both, a later bonus of a kind replaces the earlier one.
 */
#include <gtest/gtest.h>

#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

TalentClass talent(int id, int lvkind, double lvnum) {
    TalentClass t;
    t.id = id;
    t.lvkind = lvkind;
    t.lvnum = lvnum;
    t.lvmax = 5;
    return t;
}

HeroClass hero(int id, int dikind, double dinum) {
    HeroClass h;
    h.id = id;
    h.dikind = dikind;
    h.dinum = dinum;
    return h;
}

TEST(TalentManagerTest, EachKindSetsItsProperty) {
    struct Case {
        int lvkind;
        double lvnum;
        int level;
        const char* property;
        double value;
    };
    // The value is lvnum times level. For the whole-number properties lvnum is cut before it is
    // multiplied: 2.5 at level 3 gives 2 x 3 = 6, not 7, and 1.9 at level 2 gives 2, not 3.
    const Case cases[] = {
        {8, 0.03, 2, "CD", 0.06},
        {9, 1.0, 3, "DEF", 3.0},
        {10, 0.2, 5, "restore_HP", 1.0},
        {11, 0.05, 2, "maximum_HP", 0.1},
        {12, 0.05, 3, "maximum_speed", 0.15},
        {13, 0.1, 1, "experience_speed", 0.1},
        {14, 0.04, 2, "percentage_ATK", 0.08},
        {17, 0.01, 3, "sucking", 0.03},
        {18, 2.0, 2, "rebound", 4.0},
        {19, 2.5, 3, "pointer", 6},
        {20, 0.05, 2, "m_HP", 0.1},
        {21, 0.1, 4, "pick_region", 0.4},
        {22, 1.9, 2, "abi_upLv", 2},
        {23, 10.0, 3, "skill_reduce", 30},
        {12, 0.05, 0, "maximum_speed", 0.0},
    };
    for (const Case& c : cases) {
        DbManager::Instance().talentDB = {talent(1, c.lvkind, c.lvnum)};
        TalentManager::Instance().init({{1, c.level}});
        auto value = asNumber(TalentManager::Instance().abilitySysData.GetValue(c.property));
        ASSERT_TRUE(value) << c.property;
        EXPECT_NEAR(*value, c.value, 1e-9) << "kind " << c.lvkind << " level " << c.level;
    }
}

TEST(TalentManagerTest, TheLaterTalentOfAKindReplacesAndUnknownIdsAreSkipped) {
    DbManager::Instance().talentDB = {talent(1, 9, 1.0), talent(2, 9, 2.0), talent(3, 15, 5.0),
                                      talent(4, 16, 5.0)};
    TalentManager& talents = TalentManager::Instance();
    // Talent 1 would give a DEF of 5 and talent 2 gives 2. The result is 2, neither the sum nor
    // the larger. Id 99 has no row, and kinds 15 and 16 leave their properties at 0.
    talents.init({{1, 5}, {2, 1}, {99, 3}, {3, 2}, {4, 2}});
    EXPECT_DOUBLE_EQ(talents.abilitySysData.DEF, 2.0);
    EXPECT_EQ(talents.abilitySysData.lockn, 0);
    EXPECT_DOUBLE_EQ(talents.abilitySysData.gold, 0.0);
    // The list keeps the five pairs as they were passed, with those that granted nothing.
    EXPECT_EQ(talents.talentList.size(), 5u);

    talents.init({});  // the next battle starts from nothing
    EXPECT_DOUBLE_EQ(talents.abilitySysData.DEF, 0.0);
}

TEST(HeroTalentManagerTest, EachKindSetsItsProperty) {
    struct Case {
        int dikind;
        double dinum;
        const char* property;
        double value;
    };
    // Kind 6 is divided by 100 and kind 7 multiplied by it. In doubles 0.29 x 100 comes out just
    // below 29, so plain truncation would give 28; the second critical row guards against that.
    // ATK drops its fraction, 12.7 becoming 12.
    const Case cases[] = {
        {1, 12.7, "ATK", 12},
        {4, 1.5, "repulsion_distance", 1.5},
        {5, 1.0, "weapons_num", 1},
        {6, 20.0, "weapon_range", 0.2},
        {7, 0.05, "critical", 5},
        {7, 0.29, "critical", 29},
        {8, 0.1, "CD", 0.1},
        {9, 10.0, "DEF", 10.0},
        {10, 0.5, "restore_HP", 0.5},
        {11, 0.2, "maximum_HP", 0.2},
        {12, 0.1, "maximum_speed", 0.1},
        {13, 0.15, "experience_speed", 0.15},
        {14, 0.1, "percentage_ATK", 0.1},
    };
    for (const Case& c : cases) {
        DbManager::Instance().heroDB = {hero(3, c.dikind, c.dinum)};
        HeroTalentManager::Instance().init();
        HeroTalentManager::Instance().addHeroTalent(3);
        auto value = asNumber(HeroTalentManager::Instance().abilitySysData.GetValue(c.property));
        ASSERT_TRUE(value) << c.property;
        EXPECT_NEAR(*value, c.value, 1e-9) << "kind " << c.dikind;
    }
}

TEST(HeroTalentManagerTest, KindsOutsideTheTableGrantNothing) {
    // 2, 3, 15 and 23 are valid property numbers elsewhere, but a hero's row grants nothing for
    // them.
    for (int dikind : {0, -1, 2, 3, 15, 23}) {
        DbManager::Instance().heroDB = {hero(3, dikind, 7.0)};
        HeroTalentManager& talents = HeroTalentManager::Instance();
        talents.init();
        talents.addHeroTalent(3);
        talents.addHeroTalent(42);  // no such hero
        for (const auto& field : AbilityDataClass::fields()) {
            EXPECT_EQ(asNumber(talents.abilitySysData.GetValue(field.name)), 0.0)
                << dikind << " " << field.name;
        }
    }
}

TEST(HeroTalentManagerTest, APartnerOfTheSameKindReplacesTheHerosBonus) {
    DbManager::Instance().heroDB = {hero(6, 9, 10.0), hero(2, 9, 4.0), hero(4, 7, 0.05)};
    HeroTalentManager& talents = HeroTalentManager::Instance();
    talents.init();
    // Heroes 6 and 2 share kind 9, so DEF goes from 10 to 4 and not to 14. Hero 4 comes between
    // them with another kind, and its critical of 5 is kept.
    talents.addHeroTalent(6);
    talents.addHeroTalent(4);
    talents.addHeroTalent(2);
    EXPECT_DOUBLE_EQ(talents.abilitySysData.DEF, 4.0);
    EXPECT_DOUBLE_EQ(talents.abilitySysData.critical, 5.0);

    talents.init();  // the next battle: no partner's critical chance carries over
    EXPECT_DOUBLE_EQ(talents.abilitySysData.critical, 0.0);
    EXPECT_DOUBLE_EQ(talents.abilitySysData.DEF, 0.0);
}

}  // namespace
}  // namespace game
