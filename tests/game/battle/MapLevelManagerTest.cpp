#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "game/battle/EnemyController.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/StatisticsManager.h"
#include "tests/game/battle/BattleFixture.h"

namespace game {
namespace {

MapLevelClass row(int tms, const char* monster, const char* mount, const char* fom) {
    MapLevelClass r;
    r.tms = tms;
    r.monster = monster;
    r.mount = mount;
    r.fom = fom;
    EXPECT_FALSE(r.updateData().has_value());
    return r;
}

class MapLevelManagerTest : public testing::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        buildPools({{1, 0}, {3, 0}, {5, 0}, {18, 0}});
        waves().mapLevelDic.clear();
        waves().monsterCountDic.clear();
        waves().isStart = false;
        waves().curMapId = 1;
        waves().spawnedByMinute.assign(16, 0);
        waves().spawnedTotal = 0;
    }
    static MapLevelManager& waves() { return MapLevelManager::Instance(); }
    void table(std::vector<MapLevelClass> rows) {
        for (auto& r : rows)
            waves().mapLevelDic[r.tms] = r;
    }
    // Runs the clock from second `from` to `to`, noting how many monsters of `id` each second added.
    std::map<int, int> run(int from, int to, int id) {
        std::map<int, int> added;
        for (int t = from; t <= to; ++t) {
            const int before = active(id);
            waves().createMonster(t);
            if (active(id) != before) added[t] = active(id) - before;
        }
        return added;
    }
    std::vector<engine::Entity*> activeOf(int id) const {
        std::vector<engine::Entity*> out;
        for (engine::Entity* e : pool->monsterPool.at(id))
            if (e->activeSelf()) out.push_back(e);
        return out;
    }
};

TEST_F(MapLevelManagerTest, AllFirstSpawnsOnceAtSecondOne) {
    table({row(1, "1", "30", "1")});
    engine::LogCapture log;
    EXPECT_EQ(run(1, 60, 1), (std::map<int, int>{{1, 30}}));
    EXPECT_TRUE(log.contains("ALL_FIRST curMin == 1 monsterId == 1 num == 30"));
    EXPECT_EQ(pool->monsterPool.at(1).size(), 30u);  // grown from 10
    for (engine::Entity* e : activeOf(1))
        EXPECT_NEAR(e->position().xy().length(), 50.f, 1e-3f);  // ordinary spawns 50 from the hero
}

TEST_F(MapLevelManagerTest, EverySecondStopsAtTheCap) {
    table({row(1, "5", "90", "2")});
    std::map<int, int> added = run(1, 60, 5);
    EXPECT_EQ(added.size(), 45u);
    EXPECT_EQ(added.begin()->first, 1);
    EXPECT_EQ(added.rbegin()->first, 45);
    for (auto [t, n] : added)
        EXPECT_EQ(n, 2) << t;
    EXPECT_EQ(waves().GetMonsterNum(), 90);
}

TEST_F(MapLevelManagerTest, EveryFifteenEndsOnTheNextMinutesSecondZero) {
    table({row(1, "1", "10", "3"), row(2, "5", "1", "1")});
    engine::LogCapture log;
    EXPECT_EQ(run(1, 61, 1), (std::map<int, int>{{15, 3}, {30, 3}, {45, 3}, {60, 1}}));
    EXPECT_TRUE(log.contains("15 curMin == 1 monsterId == 1 num == 3"));
    EXPECT_EQ(waves().curMin, 2);
    EXPECT_EQ(waves().monsterCountDic.count(1), 0u);  // the new row cleared the counts
}

TEST_F(MapLevelManagerTest, RunPacksAreChargersWhateverTheEntryNames) {
    table({row(1, "5", "50", "6")});
    engine::LogCapture log;
    EXPECT_EQ(run(1, 60, 3), (std::map<int, int>{{10, 20}, {20, 20}, {30, 10}}));
    EXPECT_EQ(active(5), 0);
    EXPECT_EQ(waves().monsterCountDic.at(5), 50);  // the entry's id keys the count
    EXPECT_TRUE(log.contains("createRunMonster monsterId == 5 max == 50"));
    for (engine::Entity* e : activeOf(3))
        EXPECT_EQ(e->getComponent<EnemyController>()->moveType, 1);
}

TEST_F(MapLevelManagerTest, CircleRingsTheHeroAndApproaches) {
    table({row(1, "1", "25", "7")});
    EXPECT_EQ(run(1, 60, 1), (std::map<int, int>{{1, 25}}));
    for (engine::Entity* e : activeOf(1)) {
        // No controller in this scene: the hero is taken at the origin, the ring has radius 0.6 x 25.
        EXPECT_NEAR(e->position().xy().length(), 15.f, 1e-3f);
        auto* enemy = e->getComponent<EnemyController>();
        EXPECT_EQ(enemy->moveType, 2);
        EXPECT_EQ(enemy->specailMoveVector3, (engine::Vec3{}));
    }
}

TEST_F(MapLevelManagerTest, CircleMonstersSwitchEveryFourSecondsThenKeepApproaching) {
    table({row(1, "1", "4", "7")});
    run(1, 1, 1);
    EnemyController* enemy = activeOf(1).front()->getComponent<EnemyController>();
    const float frame = 0.02f;
    auto seconds = [&](float s) { app->runFrames(static_cast<int>(s / frame + 0.5f), frame); };
    seconds(3.9f);
    EXPECT_EQ(enemy->moveType, 2);
    seconds(0.2f);  // 4 s: retreat
    EXPECT_EQ(enemy->moveType, 3);
    seconds(4.f);  // 8 s: approach again
    EXPECT_EQ(enemy->moveType, 2);
    seconds(33.f);  // the tenth switch at 40 s (a frame late per wait) leaves it approaching
    EXPECT_EQ(enemy->moveType, 2);
    seconds(12.f);
    EXPECT_EQ(enemy->moveType, 2);
}

TEST_F(MapLevelManagerTest, ChargersLeaveAfterTenSecondsAndGuardsAlternateForEver) {
    table({row(1, "3", "20", "6")});
    run(1, 10, 3);
    waves().createCirCleMonsterForever(18, 20, {0.f, 0.f, 0.f});
    ASSERT_EQ(active(3), 20);
    EnemyController* guard = activeOf(18).front()->getComponent<EnemyController>();
    const float frame = 0.02f;
    app->runFrames(static_cast<int>(9.9f / frame), frame);
    EXPECT_EQ(active(3), 20);
    app->runFrames(10, frame);  // past 10 s: gone without dying
    EXPECT_EQ(active(3), 0);
    app->runFrames(static_cast<int>(31.f / frame), frame);  // 41 s: ten switches, 4 -> 5 -> ... -> 4
    EXPECT_EQ(guard->moveType, 4);
    app->runFrames(static_cast<int>(4.f / frame), frame);  // and on, with no end
    EXPECT_EQ(guard->moveType, 5);
}

TEST_F(MapLevelManagerTest, GuardRingIsUncountedAndCirclesItsCentre) {
    waves().createCirCleMonsterForever(18, 20, {100.f, 50.f, 0.f});
    auto ring = activeOf(18);
    ASSERT_EQ(ring.size(), 20u);
    for (engine::Entity* e : ring) {
        EXPECT_NEAR((e->position().xy() - engine::Vec2{100.f, 50.f}).length(), 12.f, 1e-3f);
        EXPECT_EQ(e->getComponent<EnemyController>()->moveType, 4);
    }
    EXPECT_EQ(waves().GetMonsterNum(), 0);
}

TEST_F(MapLevelManagerTest, MinuteWithoutRowKeepsThePreviousRowAndItsCounts) {
    table({row(1, "1", "10", "4"), row(3, "5", "4", "5")});
    // Minute 1: halves at 30 and at the closing second 0; minute 2 has no row: the cap holds.
    EXPECT_EQ(run(1, 120, 1), (std::map<int, int>{{30, 5}, {60, 5}}));
    EXPECT_EQ(waves().curMin, 2);
    EXPECT_EQ(waves().curMinData.tms, 1);
    EXPECT_EQ(run(121, 150, 5), (std::map<int, int>{{150, 4}}));
    EXPECT_EQ(waves().spawnedByMinute[1], 10);
    EXPECT_EQ(waves().spawnedByMinute[2], 0);
    EXPECT_EQ(waves().spawnedByMinute[3], 4);
}

// A development start later in the battle: from the next second on, the row of that second's minute
// (or the last row before it) is in force, with none of its monsters counted yet.
struct LaterStart {
    int second;
    int minute;  // the minute of the next second
    int row;     // the row taken up; 0 for none
};

TEST_F(MapLevelManagerTest, LaterStartTakesUpTheMinuteOfTheNextSecond) {
    for (const LaterStart& c : {LaterStart{140, 3, 3}, LaterStart{120, 3, 3}, LaterStart{100, 2, 1},
                                LaterStart{60, 2, 1}, LaterStart{59, 1, 1}}) {
        SCOPED_TRACE(c.second);
        waves().mapLevelDic.clear();
        waves().isStart = false;
        waves().monsterCountDic = {{5, 3}};
        table({row(1, "1", "10", "1"), row(3, "5", "4", "5")});
        waves().startAt(c.second);
        EXPECT_EQ(waves().curMin, c.minute);
        EXPECT_TRUE(waves().isStart);
        EXPECT_EQ(waves().curMinData.tms, c.row);
        EXPECT_TRUE(waves().monsterCountDic.empty());
    }
    // Minute 3's monsters all come at its second 30, and are counted to minute 3.
    waves().startAt(140);
    EXPECT_EQ(run(141, 179, 5), (std::map<int, int>{{150, 4}}));
    EXPECT_EQ(waves().spawnedByMinute[3], 4);
    EXPECT_EQ(waves().spawnedByMinute[1], 0);
}

TEST_F(MapLevelManagerTest, LaterStartBeforeAnyRowWaitsForOne) {
    table({row(3, "5", "4", "5")});
    waves().startAt(30);
    EXPECT_FALSE(waves().isStart);
    EXPECT_TRUE(run(31, 120, 5).empty());
    EXPECT_EQ(run(121, 150, 5), (std::map<int, int>{{150, 4}}));
}

TEST_F(MapLevelManagerTest, SharedIdWithSmallerAmountLowersTheCount) {
    // Two entries of monster 1: 6 at second 1, then an entry capped at 2 asks again and gets -4.
    table({row(1, "1,1", "6,2", "1,1")});
    EXPECT_EQ(run(1, 1, 1), (std::map<int, int>{{1, 6}}));
    EXPECT_EQ(waves().monsterCountDic.at(1), 2);
}

TEST_F(MapLevelManagerTest, NothingBeforeTheTableIsLoaded) {
    EXPECT_TRUE(run(1, 30, 1).empty());
    EXPECT_FALSE(waves().isStart);
}

TEST_F(MapLevelManagerTest, LoadsTheMapsLevelFileAndRecordsTheMap) {
    engine::LogCapture log;
    waves().setCurMapId(9);
    EXPECT_EQ(StatisticsManager::Instance().mapId, 9);
    EXPECT_TRUE(waves().mapLevelDic.empty());  // loading does not block the caller
    app->runFrames(3);
    ASSERT_EQ(waves().mapLevelDic.size(), 2u);
    EXPECT_EQ(waves().mapLevelDic.at(3).mountList, (std::vector<int>{4}));
    EXPECT_TRUE(log.contains("initMapLevel =======9"));
    EXPECT_TRUE(log.contains("加载完 initMapLevel.json"));
    EXPECT_EQ(waves().mapSkill, nullptr);  // maps other than 3 and 5 have none
}

TEST_F(MapLevelManagerTest, BrokenLevelFileKeepsTheRowsHeldBefore) {
    waves().setCurMapId(9);
    app->runFrames(3);
    engine::LogCapture log;
    waves().setCurMapId(8);  // its lists differ in length
    app->runFrames(3);
    EXPECT_EQ(waves().mapLevelDic.size(), 2u);
    EXPECT_TRUE(log.contains("Json/levelM8.json"));
    waves().setCurMapId(7);  // no such file
    app->runFrames(3);
    EXPECT_EQ(waves().mapLevelDic.size(), 2u);
}

TEST_F(MapLevelManagerTest, MapSkillsOfMapsThreeAndFive) {
    waves().curMapId = 3;
    waves().CheckMapSkill();
    ASSERT_NE(waves().mapSkill, nullptr);
    EXPECT_EQ(waves().mapSkill->skillType, MapSkillType::shoe);
    EXPECT_FLOAT_EQ(waves().mapSkill->skillCD, 10.f);
    EXPECT_FLOAT_EQ(waves().mapSkill->curCD, 0.f);
    waves().mapSkill.reset();
    waves().curMapId = 5;
    waves().CheckMapSkill();
    ASSERT_NE(waves().mapSkill, nullptr);
    EXPECT_EQ(waves().mapSkill->skillType, MapSkillType::element);
    EXPECT_FLOAT_EQ(waves().mapSkill->curCD, 30.f);
    EXPECT_FLOAT_EQ(waves().mapSkill->value, 10000.f);
}

TEST_F(MapLevelManagerTest, LineFormationPlacesUntilItsLength) {
    app->world().time.timeScale = 1.f;
    waves().creatoSS({0.f, 0.f, 0.f}, 4, 3);  // two per step, steps k = 0..2 (num / 2)
    app->runFrames(700);
    EXPECT_EQ(active(18), 6);
    EXPECT_EQ(waves().curNum, 2);
}

}  // namespace
}  // namespace game
