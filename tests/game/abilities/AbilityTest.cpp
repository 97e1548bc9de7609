/*
 * Tests weapon entities in a world and the table that says how a weapon is fired. Hits are counted
 * on the entity, while the number allowed comes from the stats kept in AbilityManager under the
 * weapon's id; at the limit the entity is made inactive. A recording weapon is then sent through
 * fireWeapon() to see which form of logic() it gets, and the table's rows are checked for ids and
 * pool names.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/WeaponTable.h"

namespace game {
namespace {

class WeaponEntityTest : public ::testing::Test {
protected:
    Ability& makeWeapon(int id, int hitNum) {
        engine::Entity* e = world.createEntity("weapon");
        Ability& weapon = e->addComponent<Ability>();
        weapon.abilityId = id;
        // The index operator creates the stats if there are none. They are shared by id, so a
        // second weapon of the same id overwrites the limit of the first.
        AbilityManager::Instance().abilityDataDic[id].hitNum = hitNum;
        return weapon;
    }
    engine::World world;
};

TEST_F(WeaponEntityTest, AProjectileEndsAtItsLastAllowedHit) {
    Ability& weapon = makeWeapon(3, 3);
    weapon.updateHitNum();
    weapon.updateHitNum();
    EXPECT_TRUE(weapon.entity().activeSelf());
    weapon.updateHitNum();
    EXPECT_FALSE(weapon.entity().activeSelf());
}

TEST_F(WeaponEntityTest, HitNumZeroOrOneEndsAtTheFirstHit) {
    for (int hitNum : {0, 1}) {
        Ability& weapon = makeWeapon(3, hitNum);
        weapon.updateHitNum();
        EXPECT_FALSE(weapon.entity().activeSelf()) << hitNum;
    }
}

TEST_F(WeaponEntityTest, AnEntityWhoseWeaponEvolvedEndsAtItsNextHit) {
    Ability& weapon = makeWeapon(3, 5);
    // Evolution drops the base weapon's stats, and an entity of that weapon may still be active.
    // With no limit to look up, the next hit logs and ends it, though 5 hits were allowed.
    AbilityManager::Instance().abilityDataDic.erase(3);
    engine::LogCapture log;
    weapon.updateHitNum();
    EXPECT_TRUE(log.contains("Ability  40 ???  === 3"));
    EXPECT_FALSE(weapon.entity().activeSelf());
}

TEST_F(WeaponEntityTest, GuardingWeaponsNeverEndByHits) {
    for (int id : {7, 8, 23}) {
        // A limit of 1 would end another weapon at its first hit. For these ids the hit is not
        // even counted.
        Ability& weapon = makeWeapon(id, 1);
        weapon.updateHitNum();
        EXPECT_TRUE(weapon.entity().activeSelf()) << id;
        EXPECT_EQ(weapon.curHitNum, 0);
    }
}

TEST_F(WeaponEntityTest, ReturningToThePoolClearsThePartnerOwner) {
    Ability& weapon = makeWeapon(3, 1);
    weapon.setOnwer(4);
    // Going inactive resets the owner, so the entity can be used again without still belonging to
    // partner 4.
    weapon.entity().setActive(false);
    EXPECT_EQ(weapon.onwerId, 0);
}

TEST_F(WeaponEntityTest, TheWeaponIsFoundOnTheEntityOrItsParents) {
    Ability& weapon = makeWeapon(9, 1);
    // The box sits two levels down, so the search has to go on past its direct parent, which has
    // no weapon.
    engine::Entity* collider = weapon.entity().createChild("collider")->createChild("box");
    EXPECT_EQ(Ability::of(*collider), &weapon);
    EXPECT_EQ(Ability::of(*world.createEntity("stone")), nullptr);
}

// Overrides four forms of logic() and keeps the last call as text. Floats are cut to whole
// numbers, so an x of 12 reads @12.
class RecordingWeapon : public Ability {
public:
    std::string last;
    void logic() override { last = "logic()"; }
    void logic(int n) override { last = "logic(" + std::to_string(n) + ")"; }
    void logic(int n, int second) override {
        last = "logic(" + std::to_string(n) + "," + std::to_string(second) + ")";
    }
    void logic(int n, float time, engine::Vec3 p) override {
        last = "logic(" + std::to_string(n) + "," + std::to_string(static_cast<int>(time)) + ",@" +
               std::to_string(static_cast<int>(p.x)) + ")";
    }
};

TEST_F(WeaponEntityTest, EachWeaponIsFiredWithItsOwnersCall) {
    engine::Entity* e = world.createEntity("weapon");
    RecordingWeapon& weapon = e->addComponent<RecordingWeapon>();
    struct Case {
        int id;
        std::string call;
    };
    for (const Case& c : {Case{1, "logic()"},
                          {3, "logic(1)"},
                          {30, "logic(1,0)"},
                          {18, "logic(1,0,@12)"},
                          {23, "logic(4)"},
                          {8, "logic(4)"}}) {
        const WeaponEntry* entry = weaponEntry(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        // Position and level are passed in each case, but the entry decides what is used: weapon
        // 18 gets the position, 23 and 8 get the level 4, and weapon 1 gets nothing.
        fireWeapon(weapon, *entry, {12.f, 0.f, 0.f}, 4);
        EXPECT_EQ(weapon.last, c.call) << c.id;
    }
}

TEST(WeaponTableTest, IdsWithoutAWeaponHaveNoRowAndGuardsNoPool) {
    for (int id : {0, 19, 20, 24, 25, 26, 27, 31, 33})
        EXPECT_EQ(weaponEntry(id), nullptr) << id;
    std::set<int> ids;
    for (const WeaponEntry& e : weaponTable()) {
        ids.insert(e.id);
        // Guarding weapons have an empty pool name and are fired with their level; in the other
        // rows the pool is named after the class.
        const bool guarding = e.id == 7 || e.id == 8 || e.id == 23;
        EXPECT_EQ(e.poolName.empty(), guarding) << e.id;
        EXPECT_EQ(e.call == WeaponCall::Level, guarding) << e.id;
        if (!guarding) {
            EXPECT_EQ(e.poolName, e.className) << e.id;
        }
    }
    // A set drops repeated ids, so 25 here means that many different weapons.
    EXPECT_EQ(ids.size(), 25u);
}

}  // namespace
}  // namespace game
