/*
 * Feeds JSON rows written in the tests to parseTable and checks the typed records that come out:
 * comma lists split into vectors, properties read by name, defaults for absent keys. Rows that
 * should parse go through parseOne, which hands back the single record; rows that should fail call
 * parseTable directly, since those tests look at the error's key, problem and row label. The tests
 * share no state and need no order among themselves.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/AbilityClass.h"
#include "game/data/AbilityDataClass.h"
#include "game/data/BossSkillClass.h"
#include "game/data/HeroClass.h"
#include "game/data/LevelStep.h"
#include "game/data/MapLevelClass.h"
#include "game/data/PassiveClass.h"
#include "game/data/TableParse.h"
#include "game/data/TalentClass.h"

namespace game {
namespace {

// The brackets make the row a one-element array, the shape parseTable expects. A row that fails to
// parse records a test failure with the error text and yields a default T, so the caller runs on
// and its own checks may fail after it.
template <typename T>
T parseOne(const std::string& row) {
    auto parsed = parseTable<T>("[" + row + "]", "test.json");
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().text());
    return parsed.ok() ? parsed.value().at(0) : T{};
}

TEST(BossSkillClass, EmptyStageGivesEmptyListAndTheOthersAreFilled) {
    // ps60 is present but empty, which counts as a stage without entries and not as an error;
    // MapLevelClass refuses an empty list.
    auto boss = parseOne<BossSkillClass>(R"({"id": 21, "ps100": "1", "ps60": "", "ps30": "1,9,16"})");
    EXPECT_EQ(boss.ps100List, (std::vector<int>{1}));
    EXPECT_TRUE(boss.ps60List.empty());
    EXPECT_EQ(boss.ps30List, (std::vector<int>{1, 9, 16}));
}

TEST(BossSkillClass, MissingStageGivesEmptyList) {
    // An absent key ends the same way as an empty one, so code reading the stages need not tell
    // the two apart.
    auto boss = parseOne<BossSkillClass>(R"({"id": 21, "ps100": "2"})");
    EXPECT_EQ(boss.ps100List, (std::vector<int>{2}));
    EXPECT_TRUE(boss.ps60List.empty());
    EXPECT_TRUE(boss.ps30List.empty());
}

TEST(TalentClass, PriceListHoldsThePricePerLevel) {
    // Index n holds the price of going from level n to n + 1: with lvmax 3 the last entry, 400,
    // pays for level 2 to 3.
    auto talent = parseOne<TalentClass>(R"({"id": 1, "lvmax": 3, "price": "100,200,400"})");
    // Fatal, because the next line indexes the list and would read past the end of an empty one.
    ASSERT_EQ(talent.priceList, (std::vector<int>{100, 200, 400}));
    EXPECT_EQ(talent.priceList[0], 100);  // from level 0 to level 1
}

TEST(PassiveClass, LevelBonusIsTheWholeValueOfThatLevel) {
    auto passive =
        parseOne<PassiveClass>(R"({"id": 1, "lvmax": 4, "lvnum1": 0.1, "lvnum2": 0.2, "lvnum3": 0.3})");
    const int level = 3;
    // Level 3 gives 0.3 and not the sum 0.1 + 0.2 + 0.3 = 0.6, so callers must not add up the
    // levels below.
    EXPECT_EQ(asNumber(passive.GetValue("lvnum" + std::to_string(level))), 0.3);
}

TEST(AbilityClass, GetValueReadsNumberedPropertiesByComposedName) {
    auto weapon =
        parseOne<AbilityClass>(R"({"id": 1, "lvkind4": "6,1", "lvnum4": "15,3", "lv4": "范围+15%"})");
    EXPECT_EQ(weapon.GetValue("lvkind4"), FieldValue(std::string("6,1")));
    EXPECT_EQ(weapon.GetValue("lv4"), FieldValue(std::string("范围+15%")));
    // The comparison covers the held type too: an id kept as the string "1" would not equal
    // FieldValue(1).
    EXPECT_EQ(weapon.GetValue("id"), FieldValue(1));
    // The row has no lvkind7; reading it gives a default-constructed FieldValue instead of
    // failing.
    EXPECT_EQ(weapon.GetValue("lvkind7"), FieldValue());
}

TEST(AbilityClass, LevelStepPairsKindsWithNumbers) {
    auto weapon = parseOne<AbilityClass>(
        R"({"id": 1, "lvkind5": "1,8", "lvnum5": "5,0.15", "lvkind6": "1", "lvnum6": "5,15"})");
    // The level picks lvkind5 and lvnum5, matched by position: kind 1 goes with 5 and kind 8 with
    // 0.15.
    auto step = readLevelStep(weapon, 5);
    ASSERT_TRUE(step.ok());
    EXPECT_EQ(step.value().kinds, (std::vector<int>{1, 8}));
    EXPECT_EQ(step.value().nums, (std::vector<double>{5, 0.15}));

    // One kind against two numbers cannot be paired; the error blames the number list.
    auto uneven = readLevelStep(weapon, 6);
    ASSERT_FALSE(uneven.ok());
    EXPECT_EQ(uneven.error().key, "lvnum6");
}

TEST(AbilityDataClass, StartsAtZeroWithThePropertiesInDeclarationOrder) {
    // Pins both the names and their order: adding, renaming or moving a property in
    // AbilityDataClass fails the test until this list follows.
    const std::vector<std::string> order = {"minATK",
                                            "maxATK",
                                            "ATK",
                                            "ATK_interval_time",
                                            "duration_time",
                                            "repulsion_distance",
                                            "weapons_num",
                                            "weapon_range",
                                            "critical",
                                            "CD",
                                            "DEF",
                                            "restore_HP",
                                            "maximum_HP",
                                            "maximum_speed",
                                            "experience_speed",
                                            "percentage_ATK",
                                            "lockn",
                                            "gold",
                                            "sucking",
                                            "rebound",
                                            "pointer",
                                            "m_HP",
                                            "pick_region",
                                            "abi_upLv",
                                            "skill_reduce"};
    static const AbilityDataClass stats;  // static: GCC 12 at -O3 falsely calls a local one uninitialised
    std::vector<std::string> names;
    for (const auto& field : AbilityDataClass::fields()) {
        names.emplace_back(field.name);
        EXPECT_EQ(asNumber(stats.GetValue(field.name)), 0.0) << field.name;
    }
    EXPECT_EQ(names, order);
    // asNumber above takes int and double alike, so the stored type is checked here for one of
    // each.
    EXPECT_TRUE(std::holds_alternative<int>(stats.GetValue("pointer")));
    EXPECT_TRUE(std::holds_alternative<double>(stats.GetValue("m_HP")));
}

TEST(HeroClass, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    auto hero = parseOne<HeroClass>(R"({"id": 4, "speed": 7, "hp": 120.0, "color": "red"})");
    EXPECT_EQ(hero.id, 4);
    EXPECT_EQ(hero.hp, 120);     // an integral number is an integer
    EXPECT_EQ(hero.speed, 7.0);  // an integer is a decimal
    EXPECT_EQ(hero.name, "");
    EXPECT_EQ(hero.wisp, 0);
    EXPECT_EQ(hero.dinum, 0.0);
}

TEST(HeroClass, ValueOfTheWrongTypeIsAnError) {
    struct Case {
        const char* row;
        const char* key;
        const char* problem;
    };
    // 3000000000 is a whole number but above 2147483647, the largest 32-bit int, so it gets the
    // range message and not the type message. A null is a type error as well, unlike an absent
    // key, which keeps the default.
    const Case cases[] = {
        {R"({"id": 1, "hp": "100"})", "hp", R"(应为整数, 实际为 "100")"},
        {R"({"id": 1, "hp": 1.5})", "hp", "应为整数, 实际为 1.5"},
        {R"({"id": 1, "hp": 3000000000})", "hp", "超出整数范围: 3000000000"},
        {R"({"id": 1, "speed": true})", "speed", "应为数字, 实际为 true"},
        {R"({"id": 1, "name": 7})", "name", "应为字符串, 实际为 7"},
        {R"({"id": 1, "name": null})", "name", "应为字符串, 实际为 null"},
    };
    for (const auto& c : cases) {
        auto parsed = parseTable<HeroClass>(std::string("[") + c.row + "]", "Json/heroDB.json");
        ASSERT_FALSE(parsed.ok()) << c.row;
        EXPECT_EQ(parsed.error().key, c.key) << c.row;
        EXPECT_EQ(parsed.error().problem, c.problem) << c.row;
        EXPECT_EQ(parsed.error().label, "id 1") << c.row;
    }
}

TEST(MapLevelClass, ListsMustBePresentAndOfEqualLength) {
    auto minute =
        parseOne<MapLevelClass>(R"({"tms": 3, "monster": "1,2,3", "mount": "100,40,20", "fom": "2,3,6"})");
    EXPECT_EQ(minute.monsterList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(minute.mountList, (std::vector<int>{100, 40, 20}));
    EXPECT_EQ(minute.fomList, (std::vector<int>{2, 3, 6}));

    struct Case {
        const char* row;
        const char* key;
    };
    // The monster list sets the length: one mount for two monsters blames mount, one fom blames
    // fom. With three empty lists the blame falls on monster, and an absent fom is an error too,
    // not an empty default.
    const Case cases[] = {
        {R"({"tms": 1, "monster": "1,2", "mount": "40", "fom": "2,4"})", "mount"},
        {R"({"tms": 1, "monster": "1,2", "mount": "40,10", "fom": "2"})", "fom"},
        {R"({"tms": 1, "monster": "", "mount": "", "fom": ""})", "monster"},
        {R"({"tms": 1, "monster": "1", "mount": "40"})", "fom"},
    };
    for (const auto& c : cases) {
        auto parsed = parseTable<MapLevelClass>(std::string("[") + c.row + "]", "Json/levelM1.json");
        ASSERT_FALSE(parsed.ok()) << c.row;
        EXPECT_EQ(parsed.error().key, c.key) << c.row;
        // These rows carry no id; the label is built from tms instead.
        EXPECT_EQ(parsed.error().label, "tms 1") << c.row;
    }
}

}  // namespace
}  // namespace game
