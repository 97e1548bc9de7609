/*
 * Checks what a shot takes on when it starts, and what keeps it from starting. The tests write the
 * stats record and the bonuses held by the manager singletons, launch a shot and read its fields,
 * which are copies made at launch. Most go through `fire`; the partner test calls `launchFromPool`
 * and `logic` itself to choose another owner. Where no time passes between shots, the earlier ones
 * stay active and the newest is the last in `active`.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/abilities/Fireball.h"
#include "game/abilities/Staff.h"
#include "tests/game/abilities/WeaponFixture.h"

namespace game::testing {
namespace {

using WeaponStartTest = WeaponTest;

// The two percentages are added, not multiplied: 3 + 12 x 1.3 = 18.6 rounds up to 19 and 3 + 13 x
// 1.3 = 19.9 to 20. Factors of 1.1 and 1.2 would make 1.32 and reach 21. The roll spans 10 to 11
// even with equal minimum and maximum, so thirty shots are sampled.
TEST_F(WeaponStartTest, DamageTakesTheTalentAndPassiveBonuses) {
    AbilityDetailData& s = stats(3);
    s.minAtk = 10.f;
    s.maxAtk = 10.f;
    s.exAtk = 3.f;
    HeroTalentManager::Instance().abilitySysData.ATK = 2;
    AbilityManager::Instance().abilitySysData.percentage_ATK = 0.1;
    TalentManager::Instance().abilitySysData.percentage_ATK = 0.2;
    monster({5.f, 0.f, 0.f});
    for (int i = 0; i < 30; ++i) {
        fire(3);
        float damage = active(3).back()->damage;
        // ceil(3 + (r + 2) x 1.3) for r in [10, 11].
        EXPECT_GE(damage, 19.f);
        EXPECT_LE(damage, 20.f);
        EXPECT_EQ(damage, std::ceil(damage));
    }
}

// Hero talents are added to the record: 2 + 1 shots and a size of 1.2 + 0.3 = 1.5. `twohurt` is a
// fraction in the record and a percentage on the shot, so 0.15 becomes 15. `hurtand` is not taken
// over, whatever the record says.
TEST_F(WeaponStartTest, TheAttackCopiesItsStatsWithTheHeroTalents) {
    AbilityDetailData& s = stats(3);
    s.weapons_num = 2;
    s.weapon_range = 1.2f;
    s.twohurt = 0.15f;
    s.hou = 1.5f;
    s.flay = 7.f;
    s.ending = 1.5f;
    s.hurtand = 0.4f;
    HeroTalentManager::Instance().abilitySysData.weapons_num = 1;
    HeroTalentManager::Instance().abilitySysData.weapon_range = 0.3;
    monster({5.f, 0.f, 0.f});
    fire(3);
    Ability* bolt = active(3).front();
    EXPECT_EQ(bolt->weapons_num, 3);
    EXPECT_NEAR(bolt->entity().localScale().x, 1.5f, 1e-6f);
    EXPECT_NEAR(bolt->entity().localScale().y, 1.5f, 1e-6f);
    EXPECT_NEAR(bolt->twohurt, 15.f, 1e-4f);
    EXPECT_EQ(bolt->hou, 1.5f);
    EXPECT_EQ(bolt->flay, 7.f);
    EXPECT_EQ(bolt->ending, 1.5f);
    EXPECT_EQ(bolt->hurtand, 0.f) << "a bolt does not hit again while touching";
    EXPECT_EQ(bolt->curHitNum, 0);
}

// Both records hold the same values, so the zeros on weapon 10 come from the weapon itself and not
// from its stats.
TEST_F(WeaponStartTest, TheEvolvedArrowsKeepNoCriticalChanceOrKnockBackOfTheirOwn) {
    for (int id : {9, 10}) {
        AbilityDetailData& s = stats(id);
        s.twohurt = 0.2f;
        s.hou = 2.f;
        fire(id);
        Ability* arrow = active(id).front();
        EXPECT_EQ(arrow->twohurt, id == 9 ? 20.f : 0.f) << id;
        EXPECT_EQ(arrow->hou, id == 9 ? 2.f : 0.f) << id;
    }
}

// The sizes fit a growth of 0.4 per 1000 kills for weapon 28 and 0.2 for weapon 29, both ending at
// 2.2: 1 + 3 x 0.4 and 1 + 6 x 0.2.
TEST_F(WeaponStartTest, TheFireballGrowsWithTheKillsUpToItsCap) {
    struct Case {
        int id;
        int kills;
        float scale;
    };
    monster({5.f, 0.f, 0.f});
    for (Case c : {Case{28, 0, 1.f},
                   {28, 1000, 1.4f},
                   {28, 3000, 2.2f},
                   {28, 9000, 2.2f},
                   {29, 3000, 1.6f},
                   {29, 6000, 2.2f},
                   {29, 8000, 2.2f}}) {
        stats(c.id);
        pools.kills = c.kills;
        fire(c.id);
        EXPECT_NEAR(active(c.id).back()->entity().localScale().x, c.scale, 1e-4f) << c.id << " " << c.kills;
    }
}

// At the old speed of 10 the bolt is 5 units up after half a second; reading the changed record in
// flight would put it at 25.
TEST_F(WeaponStartTest, ALevelUpDoesNotChangeAShotInFlight) {
    AbilityDetailData& s = stats(3);
    s.flay = 10.f;
    monster({0.f, 30.f, 0.f});
    fire(3);
    Ability* bolt = active(3).front();
    float damage = bolt->damage;
    s.minAtk = s.maxAtk = 100.f;
    s.flay = 50.f;
    s.weapon_range = 2.f;
    seconds(0.5f);
    EXPECT_EQ(bolt->damage, damage);
    EXPECT_NEAR(bolt->entity().position().y, 5.f, 0.05f);
    EXPECT_EQ(bolt->entity().localScale().x, 1.f);
}

TEST_F(WeaponStartTest, APartnersShotReadsThePartnersRecordAndKeepsItsOwnerOnTheChain) {
    // Has stats of its own for weapon 3 and answers null for other ids.
    class Partner : public TestOwner {
    public:
        AbilityDetailData record;
        const AbilityDetailData* ownerStats(int id) const override { return id == 3 ? &record : nullptr; }
    };
    engine::Entity* partnerEntity = world().createEntity("partner");
    auto& partner = partnerEntity->addComponent<Partner>();
    // A copy, taken before the erase below ends the life of the record that `stats` refers to.
    partner.record = stats(3);
    partner.record.weapons_num = 2;
    partner.record.minAtk = partner.record.maxAtk = 50.f;
    // With the shared record gone, both the first bolt and the follow-up can get their stats from
    // the partner alone.
    AbilityManager::Instance().abilityDataDic.erase(3);
    monster({5.f, 0.f, 0.f});
    Ability* shot = launchFromPool(*weaponEntry(3), partnerEntity->ref(), 4);
    ASSERT_NE(shot, nullptr);
    // Starts the chain at shot number 1; the second bolt then follows by itself and has to carry
    // the same owner id and `player`.
    shot->logic(1);
    EXPECT_EQ(shot->damage, std::ceil(shot->damage));
    EXPECT_GE(shot->damage, 50.f);
    seconds(0.25f);
    auto bolts = active(3);
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(bolts[1]->onwerId, 4);
    EXPECT_EQ(bolts[1]->player, partnerEntity->ref());
}

// Each weapon is fired twice, so that a message repeated per shot would be counted as 2. Children
// are left out only when an entity is made, which is why each case uses a weapon whose pool is
// still empty.
TEST_F(WeaponStartTest, BrokenSetUpIsToldOnceAndTheWeaponDoesNotFire) {
    struct Case {
        const char* name;
        int id;
        std::function<void(TestPools&)> breakIt;
        const char* told;
    };
    monster({5.f, 0.f, 0.f});
    for (const Case& c :
         {Case{"no pool", 3, [](TestPools& p) { p.missingPool = "Staff"; }, "对象池"},
          Case{"no cap child", 21, [](TestPools& p) { p.without = "cap"; }, "cap"},
          Case{"no bolt child", 11, [](TestPools& p) { p.without = "lightning"; }, "lightning"},
          Case{"no side bolt", 12, [](TestPools& p) { p.without = "left"; }, "left"},
          Case{"no stats", 28, [](TestPools&) { AbilityManager::Instance().abilityDataDic.erase(28); },
               "没有武器数据"}}) {
        SCOPED_TRACE(c.name);
        stats(c.id);
        // Comes after `stats`, because one of the breaks erases the record that `stats` has just
        // written.
        c.breakIt(pools);
        engine::LogCapture log;
        fire(c.id);
        fire(c.id);
        EXPECT_TRUE(active(c.id).empty());
        int told = 0;
        for (const std::string& line : log.lines())
            told += line.find(c.told) != std::string::npos ? 1 : 0;
        EXPECT_EQ(told, 1) << log.joined();
        pools.missingPool.clear();
        pools.without.clear();
    }
}

// The stone is inactive and first in the pool, so it is the entity handed out. The launch has to
// find the component missing before it activates anything.
TEST_F(WeaponStartTest, AnEntityWithoutAWeaponComponentIsNeverActivated) {
    engine::Entity* stone = world().createEntity("stone");
    stone->setActive(false);
    pools.pools["Staff"].push_back(stone);
    engine::LogCapture log;
    EXPECT_EQ(launchFromPool(*weaponEntry(3), ownerEntity->ref(), 0), nullptr);
    EXPECT_FALSE(stone->activeSelf());
    EXPECT_TRUE(log.contains("没有武器组件"));
}

// Two monsters are tied at distance 6 and the one created first wins. From (100, 0) the closest is
// 90 away, outside the radius of 20, and the result is empty.
TEST_F(WeaponStartTest, TheNearestMonsterIsTheFirstOfTheSmallestDistance) {
    engine::Entity* a = monster({0.f, 6.f, 0.f});
    monster({6.f, 0.f, 0.f});
    monster({10.f, 0.f, 0.f});
    std::optional<engine::Vec3> nearest = nearestMonster({0.f, 0.f}, 20.f);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(*nearest, a->position());
    EXPECT_FALSE(nearestMonster({100.f, 0.f}, 20.f));
}

}  // namespace
}  // namespace game::testing
