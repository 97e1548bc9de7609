/*
 * Drives the volley, the fan and the beam by calling Handler directly, without a skill manager. A
 * test places a body or spawns a monster, builds the attack from a table record and an owner, lets
 * time run, and then reads the bullets or beams the pool has handed out and the hero's health. The
 * hero stands at the origin, so distances follow from where the body is put. Two further tests
 * check which buff each beam gives and that each special pool was filled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/skills/SpecialWeapons.h"
#include "game/tables/DbManager.h"
#include "tests/game/skills/SpecialFixture.h"

namespace game::testing {
namespace {

class SpecialAttackTest : public SpecialWorldTest {
protected:
    // The id must be in the table, because the result is dereferenced. The returned reference is
    // const, so a test that needs another value copies the record first, as the single-bullet
    // volley does.
    static const SpecialSkillClass& record(int id) {
        const SpecialSkillClass* r = nullptr;
        EXPECT_TRUE(DbManager::Instance().GetSpecialSkillData(id, r));
        return *r;
    }

    // A camera looking at the hero's plane from 10 units in front of it, as the battle's follows it.
    void camera() {
        engine::Entity* e = world().createEntity("Main Camera");
        e->addComponent<engine::Camera>();
        e->setPosition({0.f, 0.f, -10.f});
    }
};

TEST_F(SpecialAttackTest, AVolleyLaunchesItsBulletsApartAndOutlivesItsMonster) {
    EnemyController* monster = spawn(20, {30.f, 0.f, 0.f});
    monster->monsterData.speed = 0.0;
    frames(1);
    FakeOwner owner(monster->entity(), 20, false);
    ContinueBullet volley(record(2), &owner, 0.f, -1);  // BSL: 5 bullets, 4 s each
    volley.Handler();
    EXPECT_EQ(active("BSL").size(), 1u);
    seconds(0.2f);
    monster->entity().setPosition({30.f, 10.f, 0.f});
    seconds(0.22f);  // the second bullet leaves from where the monster is now
    ASSERT_EQ(active("BSL").size(), 2u);
    // The hero is at height 0, so a bullet that left from the monster's old place would stay near
    // 0. A height above 8 shows that it started from the new place at 10.
    EXPECT_GT(active("BSL")[1]->position().y, 8.f);
    monster->entity().setActive(false);  // dies during the volley
    // By now 1.72 s have passed and all five bullets must be out, three of them launched after the
    // monster was switched off. Each flies for 4 s, so the first is still active and counting
    // active bullets counts launches.
    seconds(1.3f);
    EXPECT_EQ(active("BSL").size(), 5u);
}

TEST_F(SpecialAttackTest, AVolleyBulletFliesItsFullFlightThroughTheAimedPointAndReturns) {
    body->setPosition({-30.f, 0.f, 0.f});
    FakeOwner owner(*body, 20, false);
    SpecialSkillClass one = record(1);  // AHL: 15 units a second for 3 s
    // With one bullet in the volley, the first active entity of the pool is sure to be the one
    // followed below.
    one.num = 1;
    ContinueBullet volley(one, &owner, 0.f, -1);
    player->immunityTime = 100.f;  // the pass through the hero is not this test's business
    volley.Handler();
    engine::Entity* bullet = active("AHL").at(0);
    seconds(1.f);
    EXPECT_NEAR(bullet->position().x, -15.f, 0.6f);
    EXPECT_NEAR(bullet->position().y, 0.f, 0.01f);
    // After 2.98 s in all the bullet is at -30 + 15 * 2.98 = 14.7, within 0.6 of 15 and just short
    // of the end of its 3 s flight. The next 0.1 s carries it past the end, and it is switched
    // off.
    seconds(1.98f);
    EXPECT_NEAR(bullet->position().x, 15.f, 0.6f);  // on past the hero at the origin
    seconds(0.1f);
    EXPECT_FALSE(bullet->activeSelf());
}

TEST_F(SpecialAttackTest, AFanSpreadsFourBulletsTenDegreesApartAimedAtTheHerosDistance) {
    body->setPosition({-20.f, 0.f, 0.f});  // the hero 20 units to the right
    FakeOwner owner(*body, 24, true);
    SectorBullet fan(record(9), &owner, 0.f, -1);
    fan.Handler();
    const auto bullets = active("AHYY");
    ASSERT_EQ(bullets.size(), 4u);
    // Four bullets 10 degrees apart span 30 degrees, centred on the line to the hero, so they
    // start at -15 and none of them flies straight at the hero.
    const float expected[] = {-15.f, -5.f, 5.f, 15.f};
    for (size_t i = 0; i < bullets.size(); ++i) {
        EXPECT_FLOAT_EQ(bullets[i]->localRotation(), expected[i]) << i;
        auto* weapon = bullets[i]->getComponentInChildren<SpeedWeapon>(true);
        ASSERT_NE(weapon, nullptr);
        const float rad = expected[i] * 3.14159265f / 180.f;
        // The aimed points lie on a circle around the body whose radius is the hero's distance,
        // 20. At 5 degrees that gives about (-0.08, 1.74).
        EXPECT_NEAR(weapon->target.x, -20.f + 20.f * std::cos(rad), 1e-3f);
        EXPECT_NEAR(weapon->target.y, 20.f * std::sin(rad), 1e-3f);
    }
}

TEST_F(SpecialAttackTest, AFanBulletGrowsAndSpeedsUpForThreeSeconds) {
    body->setPosition({-80.f, 0.f, 0.f});  // far enough to fly for longer than the 3 s of growth
    FakeOwner owner(*body, 24, true);
    SectorBullet fan(record(9), &owner, 0.f, -1);  // 10 units a second at first
    player->immunityTime = 100.f;
    fan.Handler();
    // The second bullet is turned by only -5 degrees, so the distance it covers along x stands for
    // its speed.
    engine::Entity* bullet = active("AHYY").at(1);
    const float startX = bullet->position().x;
    seconds(0.5f);
    const float firstHalf = bullet->position().x - startX;
    // The checks fit an even growth from 1 to 10 over 3 s: 1 + 9 * 0.5 / 3 = 2.5 after half a
    // second, and the full 10 once the 3 s are over.
    EXPECT_NEAR(bullet->localScale().x, 2.5f, 0.1f);
    seconds(0.5f);
    const float secondHalf = bullet->position().x - startX - firstHalf;
    // At a constant speed both halves would be equal, so asking for a tenth more shows that the
    // bullet accelerates.
    EXPECT_GT(secondHalf, firstHalf * 1.1f);
    seconds(2.5f);
    EXPECT_NEAR(bullet->localScale().x, 10.f, 0.1f);
}

TEST_F(SpecialAttackTest, ABeamHurtsTheHeroItCrossesAndItsBuffActsOnceForTwoSeconds) {
    camera();
    frames(1);
    body->setPosition({20.f, 20.f, 0.f});
    FakeOwner owner(*body, 23, true);
    Beam beam(record(18), &owner, 0.f, -1);  // LSGZ: 12 to the hero, AddHurt 10
    const float before = player->curHp;
    beam.Handler();
    ASSERT_EQ(active("LSGZ").size(), 1u);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(player->curHp, before);  // the warning: nothing yet
    seconds(0.2f);
    EXPECT_FLOAT_EQ(player->curHp, before - 12.f);
    BuffBase* buff = nullptr;
    ASSERT_TRUE(BuffManager::Instance().GetBuff(BuffType::AddHurt, buff));
    EXPECT_FLOAT_EQ(buff->Value(), 10.f);
    EXPECT_NEAR(buff->ContinueTime(), 2.f, 0.1f);
    seconds(1.f);
    EXPECT_FLOAT_EQ(player->curHp, before - 12.f);  // one hit only
    EXPECT_TRUE(active("LSGZ").empty());            // its animation is over
    // That makes 3.1 s since the firing. The strike had landed by 0.6 s, so its 2 s buff has run
    // out by 2.6 s at the latest.
    seconds(1.5f);
    EXPECT_FALSE(BuffManager::Instance().GetBuff(BuffType::AddHurt, buff));
}

TEST_F(SpecialAttackTest, EachBeamGivesItsOwnBuff) {
    struct Case {
        int id;
        bool gives;
        int buff;
        float value;
    };
    const Case cases[] = {{16, false, 0, 0.f},
                          {17, true, static_cast<int>(HeroBuff::FrozenMove), 1.f},
                          {18, true, static_cast<int>(HeroBuff::AddHurt), 10.f},
                          {19, true, static_cast<int>(HeroBuff::ReverseMove), 1.f}};
    for (const Case& c : cases) {
        int buff = 0;
        float value = 0.f;
        EXPECT_EQ(BeamWeapon::buffOf(c.id, buff, value), c.gives) << c.id;
        // Beam 16 gives no buff, so what buffOf leaves in the two outputs is not checked for it.
        if (!c.gives) continue;
        EXPECT_EQ(buff, c.buff) << c.id;
        EXPECT_FLOAT_EQ(value, c.value) << c.id;
    }
}

TEST_F(SpecialAttackTest, ABeamThatMissesTheHeroDoesNothingToIt) {
    camera();
    frames(1);
    body->setPosition({20.f, 20.f, 0.f});
    // The body stands where the boss beam's test puts it, 20 units above the hero. Only the boss
    // flag and the record differ, and here the beam passes overhead.
    FakeOwner owner(*body, 17, false);  // an ordinary monster's beam runs at its own height
    Beam beam(record(16), &owner, 0.f, -1);
    const float before = player->curHp;
    beam.Handler();
    seconds(0.7f);
    EXPECT_FLOAT_EQ(player->curHp, before);
}

TEST_F(SpecialAttackTest, EverySpecialPoolHasItsTemplate) {
    for (const SpecialPoolEntry& entry : kSpecialPools) {
        // This has to stop the test, because at() on the next line needs the key to exist.
        ASSERT_TRUE(pool->specialSkillPools.contains(std::string(entry.assetName))) << entry.assetName;
        EXPECT_FALSE(pool->specialSkillPools.at(std::string(entry.assetName)).empty()) << entry.assetName;
    }
}

}  // namespace
}  // namespace game::testing
