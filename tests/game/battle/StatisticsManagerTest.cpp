/*
 * Feeds StatisticsManager the events of a battle and checks its records, its two report shapes and
 * its log. Times are not passed in: the manager reads gameTime from the gameManager component, so
 * a test sets the clock before each call that stamps a start or an end. At the end of a battle
 * copyTotals takes over the totals and setAbiEnd closes the running weapons before the report is
 * built. The manager is a singleton that outlives the app, so each test starts by clearing it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/GameComponents.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"

namespace game {
namespace {

class StatisticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::setRoots({GAME_BATTLE_FIXTURES});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        // The component lives in the app's world, so gm is valid until TearDown resets the app.
        gm = &app->world().createEntity("gameManager")->addComponent<gameManager>();
        stats().clearData();
    }
    void TearDown() override { app.reset(); }
    static StatisticsManager& stats() { return StatisticsManager::Instance(); }

    std::unique_ptr<engine::App> app;
    gameManager* gm = nullptr;
};

TEST_F(StatisticsManagerTest, EvolvedWeaponEndsItsBaseAndRunsToTheLastSecond) {
    gm->gameTime = 30;
    stats().addNewAbi(1, 1);
    gm->gameTime = 200;
    // Removing stamps the end but keeps the entry, so the base weapon still appears in the
    // statistics.
    stats().removeAbi(1, 1);
    stats().addNewAbi(2, 3);
    gm->gameTime = 840;
    // Closes just what is still running: weapon 2 gets 840, while weapon 1 keeps the 200 from its
    // removal.
    stats().setAbiEnd();
    const WispSdata& base = stats().wispDic.at(1);
    EXPECT_EQ(base.startTime, 30);
    EXPECT_EQ(base.endTime, 200);
    const WispSdata& evolved = stats().wispDic.at(2);
    EXPECT_EQ(evolved.type, 3);
    EXPECT_EQ(evolved.startTime, 200);
    EXPECT_EQ(evolved.endTime, 840);
}

TEST_F(StatisticsManagerTest, LevelsDamageAndPickups) {
    // The second argument picks the dictionary: 1 and 3 go to wispDic, 2 goes to passDic.
    stats().addNewAbi(3, 1);
    stats().addNewAbi(4, 2);
    stats().addNewAbi(5, 4);  // no such kind: ignored
    stats().upLvAbi(3, 1, 4);
    stats().upLvAbi(4, 2, 2);
    stats().updateAbiHurt(3, 12.7f);  // whole points only
    // Each hit is cut to whole points before adding: 12.7 gives 12 and 0.9 gives 0, so the sum is
    // 12. Adding first would give 13.6 and so 13.
    stats().updateAbiHurt(3, 0.9f);
    stats().updateProp(3);
    stats().updateProp(3);
    EXPECT_EQ(stats().wispDic.at(3).lv, 4);
    EXPECT_EQ(stats().wispDic.at(3).hurtSum, 12);
    EXPECT_EQ(stats().passDic.at(4).lv, 2);
    EXPECT_EQ(stats().passDic.at(4).type, 2);
    EXPECT_FALSE(stats().wispDic.contains(5));
    EXPECT_FALSE(stats().passDic.contains(5));
    EXPECT_EQ(stats().propDic.size(), 1u);
    EXPECT_EQ(stats().propDic.at(3), 2);
}

TEST_F(StatisticsManagerTest, ReportFormInTheServersOrder) {
    gm->heroId = 3;
    gm->level = 12;
    gm->gameTime = 840;
    gm->oneGameGoldNum = 77;
    gm->destroyEnemyCnt = 950;
    stats().mapId = 2;
    stats().skillSum = 4;
    // The clock goes back to 10 so that weapon 9 gets that start time, and returns to 840 before
    // the totals are copied.
    gm->gameTime = 10;
    stats().addNewAbi(9, 1);
    stats().updateAbiHurt(9, 250.f);
    stats().addNewAbi(6, 2);
    stats().updateProp(3);
    stats().updateProp(3);
    gm->gameTime = 840;
    // Brings level, time, gold and kills over from gameManager; mapId and skillSum were set on the
    // statistics directly.
    stats().copyTotals();
    stats().setAbiEnd();
    const HttpForm form = stats().report().toForm("u1");
    std::vector<std::string> names;
    for (const auto& [name, value] : form.fields())
        names.push_back(name);
    // Names are compared as a list, so a swapped, missing or extra field fails. The uid comes from
    // the toForm argument and stands first.
    EXPECT_EQ(names, (std::vector<std::string>{"uid", "mapId", "heroId", "heroLv", "liveTime", "money",
                                               "killNum", "partnerList", "skillSum", "wispDic", "passDic",
                                               "propDic", "canDesDic", "enemyDic", "isKillBoss"}));
    EXPECT_EQ(*form.find("liveTime"), "840");
    EXPECT_EQ(*form.find("money"), "77");
    EXPECT_EQ(*form.find("killNum"), "950");
    EXPECT_EQ(*form.find("partnerList"), "[]");
    // Dictionaries travel as JSON text inside one form field, with the numeric ids turned into
    // string keys.
    EXPECT_EQ(*form.find("propDic"), R"({"3":2})");
    EXPECT_EQ(*form.find("passDic"), R"({"6":{"id":6,"lv":1,"type":2}})");
    EXPECT_EQ(*form.find("isKillBoss"), "0");
    // Parsed instead of compared as text, so this check does not depend on the order of the fields
    // inside an entry.
    const auto wisp = nlohmann::json::parse(*form.find("wispDic"));
    EXPECT_EQ(wisp.at("9").at("hurtSum"), 250);
    EXPECT_EQ(wisp.at("9").at("startTime"), 10);
    EXPECT_EQ(wisp.at("9").at("endTime"), 840);
}

TEST_F(StatisticsManagerTest, ReportJsonKeepsTheFieldOrder) {
    stats().isKillBoss = true;
    stats().addNewAbi(1, 1);
    const std::string text = stats().reportJson().dump();
    // Position 1 is right behind the opening brace, so mapId comes first and, unlike the form, no
    // uid precedes it.
    EXPECT_EQ(text.find(R"("mapId")"), 1u);
    // The end time stays 0 because setAbiEnd has not run, and the start is 0 because the clock was
    // never moved.
    EXPECT_NE(text.find(R"("wispDic":{"1":{"id":1,"lv":1,"type":1,"hurtSum":0,"startTime":0,"endTime":0}})"),
              std::string::npos);
    EXPECT_NE(text.find(R"("partnerList":[])"), std::string::npos);
    // The closing brace is part of the fragment, which pins isKillBoss as the last field, written
    // as a string and not as a boolean.
    EXPECT_NE(text.find(R"("propDic":{},"canDesDic":{},"enemyDic":{},"isKillBoss":"1"})"), std::string::npos);
}

TEST_F(StatisticsManagerTest, LogDataAndClear) {
    stats().addNewAbi(1, 1);
    stats().partnerList = {4};
    stats().killNum = 3;
    engine::LogCapture log;
    stats().LogData();
    EXPECT_EQ(log.lines().size() > 10, true);
    EXPECT_TRUE(log.inOrder({"LogData == start", "killNum == 3", "wispDic == ", "hurtSum == 0",
                             "partnerList == ", "id == 4", "enemyDic == ", "LogData == end"}))
        << log.joined();
    // Set to true first, so that clearData has something to reset; the other checked fields were
    // filled above for the log.
    stats().isKillBoss = true;
    stats().clearData();
    EXPECT_TRUE(stats().wispDic.empty());
    EXPECT_TRUE(stats().partnerList.empty());
    EXPECT_EQ(stats().killNum, 0);
    EXPECT_FALSE(stats().isKillBoss);
}

}  // namespace
}  // namespace game
