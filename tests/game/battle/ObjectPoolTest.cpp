/*
 * Exercises the entity pools: how many copies they hold at the start, which copy a request gets,
 * and how copies go back. A test calls buildPools first, then asks by pool name or monster id. The
 * active flag marks a copy as busy, and since a request does not set it, the tests switch entities
 * on themselves. When a pool has no inactive copy left, a request adds one from the template and
 * the pool keeps it; without a template the answer is null. Returning an entity switches it off
 * where it stands in the list.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/battle/EnemyController.h"
#include "tests/game/battle/BattleFixture.h"

namespace game {
namespace {

using ObjectPoolTest = testing::PoolFixture;

TEST_F(ObjectPoolTest, StartCountsByPoolAndMonsterKind) {
    // Each pair is a monster id and its kind. Ids 18 and 21 share kind 9 yet get 100 copies and 1,
    // so the size for 18 goes by its id and takes precedence over the kind.
    buildPools({{1, 0}, {18, 9}, {21, 9}, {3, 6}});
    EXPECT_EQ(pool->monsterPool.at(1).size(), 10u);
    EXPECT_EQ(pool->monsterPool.at(18).size(), 100u);  // the ring guard, whatever its kind
    EXPECT_EQ(pool->monsterPool.at(21).size(), 1u);    // a boss
    EXPECT_EQ(pool->monsterPool.at(3).size(), 10u);
    EXPECT_EQ(pool->propPool.size(), 49u);
    EXPECT_EQ(pool->namedPool("DmgText")->list.size(), 100u);
    EXPECT_EQ(pool->namedPool("HurtEffect")->list.size(), 10u);
    EXPECT_EQ(pool->namedPool("Whip")->list.size(), 2u);
    EXPECT_EQ(pool->namedPool("Needle")->list.size(), 0u);
    EXPECT_EQ(pool->specialSkillPools.at("AHL").size(), 10u);
    EXPECT_FALSE(pool->specialSkillPools.contains("BSL"));  // its template is missing
    for (const auto& child : poolEntity->children())
        EXPECT_FALSE(child->activeSelf()) << child->name();
    EXPECT_TRUE(DbManager::Instance().isFinish);
}

TEST_F(ObjectPoolTest, MonsterCopiesCarryTheirId) {
    buildPools({{5, 0}, {18, 0}});
    engine::Entity* e = pool->GetMonsterObject(18);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getComponent<EnemyController>()->monsterId, 18);
    EXPECT_EQ(pool->GetMonsterObject(5)->getComponent<EnemyController>()->monsterId, 5);
    EXPECT_EQ(pool->GetMonsterObject(99), nullptr);  // not in the monster table
}

TEST_F(ObjectPoolTest, HandOutTakesTheFirstInactiveInCreationOrder) {
    buildPools({{1, 0}});
    auto& list = pool->monsterPool.at(1);
    engine::Entity* first = pool->GetMonsterObject(1);
    EXPECT_EQ(first, list[0]);
    EXPECT_EQ(pool->GetMonsterObject(1), first);  // not activated in between: the same one again
    first->setActive(true);
    list[2]->setActive(true);
    EXPECT_EQ(pool->GetMonsterObject(1), list[1]);
    list[1]->setActive(true);
    EXPECT_EQ(pool->GetMonsterObject(1), list[3]);  // skips the busy third
    // Returning leaves the order of the list alone, so list[0] is found again ahead of list[3],
    // which is inactive too.
    ObjectPool::ReturnObject(*first);
    EXPECT_EQ(pool->GetMonsterObject(1), first);  // a returned entity is free again, first in line
}

TEST_F(ObjectPoolTest, FullPoolGrowsByOneAndKeepsIt) {
    buildPools({});
    auto& list = pool->namedPool("DmgText")->list;
    // Activating inside the loop is what uses the pool up; without it all 100 requests would get
    // the same first entity and the next one would not grow the list.
    for (int i = 0; i < 100; ++i)
        pool->GetObject("DmgText")->setActive(true);
    EXPECT_EQ(list.size(), 100u);
    engine::Entity* extra = pool->GetObject("DmgText");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(list.size(), 101u);
    EXPECT_EQ(list.back(), extra);
    EXPECT_EQ(extra->parent(), poolEntity);
    // Switches off all 101 entities, the added one included, so the search starts again at the
    // front.
    pool->AllReturnObject();
    EXPECT_EQ(pool->GetObject("DmgText"), list.front());
    EXPECT_EQ(list.size(), 101u);  // never shrinks
}

TEST_F(ObjectPoolTest, EmptyPoolsMakeTheirEntitiesOnDemand) {
    buildPools({});
    auto& needles = pool->namedPool("Needle")->list;
    engine::Entity* a = pool->GetObject("Needle");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(needles.size(), 1u);
    // Marks the first needle busy. Left inactive, it would be handed out a second time and the
    // pool would stay at one.
    a->setActive(true);
    engine::Entity* b = pool->GetObject("Needle");
    EXPECT_NE(a, b);
    EXPECT_EQ(needles.size(), 2u);
    engine::LogCapture log;
    // An unknown pool name and a known pool without a template both answer null, so callers have
    // to check the result in either case.
    EXPECT_EQ(pool->GetObject("NoSuchPool"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchPool"));
    EXPECT_EQ(pool->GetObject("Cap"), nullptr);  // its template is missing: nothing to copy
}

TEST_F(ObjectPoolTest, EveryAnsweredRequestIsCounted) {
    buildPools({});
    // The first needle is made and switched on, the second request makes another, and the third
    // gets that other one again because it is still inactive. That is three requests answered with
    // two entities, so handedOut cannot be read as the pool's size.
    pool->GetObject("Needle")->setActive(true);
    pool->GetObject("Needle");  // grown, or handed out again: a request answered either way
    pool->GetObject("Needle");
    pool->GetObject("Cap");  // its template is missing: nothing handed out
    EXPECT_EQ(pool->namedPool("Needle")->handedOut, 3u);
    EXPECT_EQ(pool->namedPool("Cap")->handedOut, 0u);
    EXPECT_EQ(pool->namedPool("Staff")->handedOut, 0u);
}

TEST_F(ObjectPoolTest, SpecialAttackPoolsByRegisteredNameOnly) {
    buildPools({});
    EXPECT_EQ(pool->GetSpecialSkillObj("BSL"), nullptr);
    auto& list = pool->specialSkillPools.at("AHL");
    for (int i = 0; i < 10; ++i)
        pool->GetSpecialSkillObj("AHL")->setActive(true);
    // All ten starting copies are active, so this request grows the pool. The new copy comes back
    // inactive like any other, and the caller has to switch it on.
    engine::Entity* eleventh = pool->GetSpecialSkillObj("AHL");
    ASSERT_NE(eleventh, nullptr);
    EXPECT_FALSE(eleventh->activeSelf());
    EXPECT_EQ(list.size(), 11u);
    engine::LogCapture log;
    // A failed creation must not leave an empty entry behind, since the map's keys tell which
    // special attacks exist.
    EXPECT_FALSE(pool->CreateSingleSpecialPool("BSL", 3));
    EXPECT_TRUE(log.contains("create BSL is failed"));
    EXPECT_FALSE(pool->specialSkillPools.contains("BSL"));
}

TEST_F(ObjectPoolTest, ReturningOneWeaponPool) {
    buildPools({});
    engine::Entity* whip = pool->GetObject("Whip");
    whip->setActive(true);
    engine::Entity* fireball = pool->GetObject("Fireball");
    fireball->setActive(true);
    engine::Entity* text = pool->GetObject("DmgText");
    text->setActive(true);
    pool->AllReturnObjectAbility(28);  // the fireball ends by itself
    EXPECT_TRUE(fireball->activeSelf());
    pool->AllReturnObjectAbility(2);  // the evolved whip's pool, not the whip's
    EXPECT_TRUE(whip->activeSelf());
    pool->AllReturnObjectAbility(1);
    EXPECT_FALSE(whip->activeSelf());
    EXPECT_TRUE(text->activeSelf());
    ObjectPool::Release(nullptr);  // a missing entity is ignored
    ObjectPool::Release(text);
    EXPECT_FALSE(text->activeSelf());
}

TEST_F(ObjectPoolTest, MissingIconsAreLoggedAndSkipped) {
    // The capture has to exist before buildPools, because the messages checked below are written
    // while the pools are being built.
    engine::LogCapture log;
    buildPools({});
    EXPECT_EQ(pool->propSprite(3), nullptr);  // the fixture tree has no sprites
    EXPECT_TRUE(log.contains("Load Sprite2D/prop3 ==  "));
    EXPECT_TRUE(log.inOrder({"loadAllPrefab ======== ", "initPool ======== "})) << log.joined();
}

TEST_F(ObjectPoolTest, ReturningWhatNoPoolHandedOutIsABug) {
#ifdef NDEBUG
    GTEST_SKIP() << "checks of our own invariants are compiled out of a release build";
#else
    // The threadsafe style runs the test again from its start in a child process, so the pools are
    // built there too before the expected abort. The parent process survives and goes on to the
    // legal return.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    buildPools({});
    engine::Entity* stranger = world().createEntity("stranger");
    EXPECT_DEATH(ObjectPool::ReturnObject(*stranger), "assertion failed: .*Instance->entity");
    ObjectPool::ReturnObject(*pool->GetObject("Whip"));  // one of its own goes back quietly
#endif
}

}  // namespace
}  // namespace game
