// The command line's battle requests: hero and map, and the weapons a development run starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleCommand.h"

namespace game {
namespace {

// Weapons 3 and 4 go up to level 6 and 23 only to 5, so a case can show that the limit belongs to
// the weapon. With 19 in the table, its refusal must have another cause than a missing row, unlike
// that of 99.
std::vector<AbilityClass> weapons() {
    std::vector<AbilityClass> table;
    for (auto [id, lvmax] : {std::pair{3, 6}, std::pair{4, 6}, std::pair{23, 5}, std::pair{19, 6}}) {
        AbilityClass w;
        w.id = id;
        w.lvmax = lvmax;
        table.push_back(w);
    }
    return table;
}

TEST(BattleCommandTest, WeaponListsGiveIdsAndLevels) {
    struct Case {
        const char* text;
        std::vector<WeaponGrant> grants;
    };
    // An item without a colon means level 1. Grants come back in the order they were written, not
    // sorted by id, as "23:5,3:1" shows.
    const Case cases[] = {
        {"3", {{3, 1}}},
        {"3:6", {{3, 6}}},
        {"3:6,4:2,23", {{3, 6}, {4, 2}, {23, 1}}},
        {"23:5,3:1", {{23, 5}, {3, 1}}},
    };
    for (const Case& c : cases) {
        auto parsed = parseWeaponGrants(c.text, weapons());
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), c.grants) << c.text;
    }
}

TEST(BattleCommandTest, ABadWeaponItemIsRefusedByName) {
    struct Case {
        const char* text;
        const char* named;  // the item the error quotes
        const char* why;
    };
    // An empty text and a stray comma both yield an empty item, quoted as "". A bad level quotes
    // the whole item, and "3:1,23:6" names only its second item because the first is acceptable.
    const Case cases[] = {
        {"", "\"\"", "expected ID"},
        {"3,", "\"\"", "expected ID"},
        {"3,,4", "\"\"", "expected ID"},
        {"staff", "\"staff\"", "expected ID"},
        {"3:6:1", "\"3:6:1\"", "positive whole number"},
        {"3:", "\"3:\"", "positive whole number"},
        {"3:0", "\"3:0\"", "positive whole number"},
        {"3:-2", "\"3:-2\"", "positive whole number"},
        {"3: 2", "\"3: 2\"", "positive whole number"},
        {"3:7", "\"3:7\"", "levels 1 to 6"},
        {"3:1,23:6", "\"23:6\"", "levels 1 to 5"},
        {"99", "\"99\"", "no weapon has the id 99"},
        {"19", "\"19\"", "no weapon has the id 19"},  // in the table, but no weapon behaviour
        {"-3", "\"-3\"", "expected ID"},
        {"0:1", "\"0:1\"", "expected ID"},
    };
    for (const Case& c : cases) {
        auto parsed = parseWeaponGrants(c.text, weapons());
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_NE(parsed.error().find(c.named), std::string::npos) << c.text << ": " << parsed.error();
        EXPECT_NE(parsed.error().find(c.why), std::string::npos) << c.text << ": " << parsed.error();
    }
}

TEST(BattleCommandTest, HeroAndMapAreTwoPositiveIds) {
    // The hero id comes before the colon and the map id after it. Weapons are not part of this
    // text, so the list starts empty.
    auto ok = parseBattleRequest("3:1");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->heroId, 3);
    EXPECT_EQ(ok->mapId, 1);
    EXPECT_TRUE(ok->weapons.empty());
    for (const char* bad : {"3", "3:", ":1", "0:1", "3:x", "a:b"})
        EXPECT_FALSE(parseBattleRequest(bad)) << bad;
}

TEST(BattleCommandTest, SkillLevelsRunFromOneToFour) {
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(parseSkillLevel(std::to_string(level)), level);
    // "2x" starts with a valid level, so the whole text has to be a number, not just its
    // beginning.
    for (const char* bad : {"0", "5", "-1", "2x", "", "two"})
        EXPECT_FALSE(parseSkillLevel(bad)) << bad;
}

TEST(BattleCommandTest, StartSecondsRunUpToTheLastBeforeTheEnd) {
    // 839 here and 840 below sit on either side of the upper bound, as 1 and 0 do at the lower
    // one.
    for (int second : {1, 700, 839})
        EXPECT_EQ(parseStartSecond(std::to_string(second)), second);
    for (const char* bad : {"0", "840", "-5", "12s", "", "late"})
        EXPECT_FALSE(parseStartSecond(bad)) << bad;
}

}  // namespace
}  // namespace game
