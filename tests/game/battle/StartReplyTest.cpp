/*
 * Plays a successful start reply into the first scene and checks what the battle is built from:
 * tables, pools, starting abilities, map, partners and clock. No server takes part; start() hands
 * the reply straight to gameManager. Later tests use the running battle for drop odds, partner
 * preparation and level-up offers. BattleAutopilot steers through the static
 * VirtualJoystick::keyboardAxes, so its effect is read there or from the panel it closes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/DropChoice.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/VirtualJoystick.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/OfferChoice.h"
#include "tests/game/battle/DropRows.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace game {
namespace {

using StartReplyTest = testing::StartSceneTest;

TEST_F(StartReplyTest, StartsTheBattleInOrder) {
    engine::Entity* startPanel = gm->StartPanel.get();
    ASSERT_NE(startPanel, nullptr);
    EXPECT_EQ(app->world().time.timeScale, 0.f);
    // The capture has to exist before start(), because the lines compared below are written during
    // that call.
    engine::LogCapture log;
    start(1, 1);
    // The pools first, then the data logged, then the waves and the ground.
    EXPECT_TRUE(log.inOrder({"GamePost 1111111", "loadAllPrefab ======== ", "initPool ======== ",
                             "sendGameStart data == {\"abilityIds\":[1,3]"}))
        << log.joined();
    EXPECT_TRUE(DbManager::Instance().isFinish);
    EXPECT_EQ(gm->curMapDB.id, 1);
    EXPECT_EQ(AbilityManager::Instance().netBaseAbi, (std::vector<int>{1, 3}));
    EXPECT_EQ(AbilityManager::Instance().netBasePass, (std::vector<int>{2}));
    EXPECT_TRUE(gm->battleUI.get()->activeSelf());
    Player* hero = gm->playerLogic();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isBattleStart);
    EXPECT_EQ(gm->skillMonsterNum, DbManager::Instance().getHeroDataById(1)->needs);
    // The hero's own wisp is owned from the start, although the reply lists only abilities 1 and
    // 3.
    EXPECT_TRUE(
        AbilityManager::Instance().abilityDic.contains(DbManager::Instance().getHeroDataById(1)->wisp));
    EXPECT_EQ(StatisticsManager::Instance().mapId, 1);
    EXPECT_TRUE(gm->MapGrid.alive());
    EXPECT_EQ(app->world().find("map4BgPrefab"), nullptr);
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_EQ(app->world().time.timeScale, 1.f);
    EXPECT_EQ(ObjectPool::Instance->propPool.size(), 49u);

    // 62 frames carry the clock just past its first second, so gameTime reads 1.
    app->runFrames(62);  // the level file arrives; second 1 brings minute 1 in
    EXPECT_EQ(gm->gameTime, 1);
    EXPECT_TRUE(MapLevelManager::Instance().isStart);
    EXPECT_GT(MapLevelManager::Instance().spawnedTotal, 0);
}

TEST_F(StartReplyTest, BreakablesDropByTheHerosLuck) {
    start(1, 1);
    gm->playerLogic()->curLuck = 150;  // a = 5
    gm->gameTime = 125;
    // Luck 150 narrows three rows by 5; second 125 of the minute gives the clock (9) at the end.
    constexpr testing::DropRow kRows[] = {{30, 4}, {35, 5}, {55, 7}, {60, 0}, {75, 6}, {80, 4}, {100, 9}};
    for (int i = 0; i < 40; ++i) {
        engine::LogCapture log;
        const int propId = gm->countDropPropId();
        const std::string& first = log.lines().at(0);
        // The roll is the number after the last space of the logged line, so the test follows the
        // game's own roll instead of fixing it.
        const int r = std::stoi(first.substr(first.rfind(' ') + 1));
        EXPECT_EQ(propId, testing::dropByRows(r, kRows)) << r;
    }
}

TEST_F(StartReplyTest, TheAutopilotLetsGoOfTheSteeringWhenItEnds) {
    start(1, 1);
    {
        BattleAutopilot autopilot;
        autopilot.pollInput();
        // The steering must first be non-zero, or the check after the scope would pass without
        // anything having been released.
        EXPECT_FALSE(VirtualJoystick::keyboardAxes == engine::Vec2{});
    }
    // The inner scope has destroyed the autopilot by now, and that alone must clear the static
    // axes.
    EXPECT_TRUE(VirtualJoystick::keyboardAxes == engine::Vec2{});  // a later battle's hero stands still
}

TEST_F(StartReplyTest, TheStartPreparesFiveHiddenPartnersAndTheAutopilotWalksToAWaitingOne) {
    start(4, 1);
    // 70 frames of 0.02 s make 1.4 s, enough for five partners at 0.2 s each. The chosen hero, 4,
    // must not be among them.
    app->runFrames(70, 1.f / 50.f);  // one partner every 0.2 s
    PartnerManager& partners = PartnerManager::Instance();
    ASSERT_EQ(partners.partnerDic.size(), 5u);
    for (const auto& [id, ref] : partners.partnerDic) {
        EXPECT_NE(id, 4);
        EXPECT_FALSE(ref.get()->activeSelf());
        EXPECT_EQ(ref.get()->parent(), partners.PartnerPool.get());
    }
    // This brings one of the hidden partners out; the loop below finds it as the active one.
    partners.creatoPartner(82);
    const Partner* waiting = nullptr;
    for (const auto& [id, ref] : partners.partnerDic)
        if (ref.get()->activeSelf()) waiting = partners.partnerOf(id);
    ASSERT_NE(waiting, nullptr);
    BattleAutopilot autopilot;
    autopilot.pollInput();
    const engine::Vec3 d = waiting->entity().position() - gm->player.get()->position();
    // The expected steering is a direction of length 1 in the plane: partner minus hero, with z
    // dropped.
    const engine::Vec2 towards = engine::Vec2{d.x, d.y}.normalized();
    EXPECT_NEAR(VirtualJoystick::keyboardAxes.x, towards.x, 1e-4f);
    EXPECT_NEAR(VirtualJoystick::keyboardAxes.y, towards.y, 1e-4f);
}

TEST_F(StartReplyTest, AutopilotTakesTheBestEntryOfALevelUpOffer) {
    start(1, 1);
    for (auto& [key, value] : AbilityManager::Instance().baseAbilityLuckDic)
        value.luck = 100;  // every entry eligible whatever the roll: the offer is never empty
    BattleAutopilot autopilot;
    // Reaching level 2 opens the reward panel and stops the clock until a choice is made.
    gm->levelUp(40.f);
    EXPECT_EQ(gm->level, 2);
    EXPECT_EQ(app->world().time.timeScale, 0.f);
    engine::Entity* panel = gm->battleUI.get()->find("rewardPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_FALSE(AbilityManager::Instance().listData.empty());
    const std::vector<ListItemData>& offer = AbilityManager::Instance().listData;
    // Copied before polling, because offer refers to the live list, which taking an entry may
    // change.
    const ListItemData first = offer[static_cast<size_t>(chooseOffer(offer))];
    autopilot.pollInput();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(app->world().time.timeScale, 1.f);
    EXPECT_EQ(AbilityManager::Instance().upTimes, 0);
    // Type 1 entries are kept with the abilities, other types with the passives.
    const auto& owned =
        first.type == 1 ? AbilityManager::Instance().abilityDic : AbilityManager::Instance().passiveDic;
    ASSERT_TRUE(owned.contains(first.id));
    // The find here yields a pointer-like result to the level itself, so the contains check above
    // must come before the dereference.
    EXPECT_EQ(*owned.find(first.id), first.lv);
}

TEST_F(StartReplyTest, MapFiveGetsTheBackgroundWithoutItsPanel) {
    start(1, 5);
    engine::Entity* background = app->world().find("map4BgPrefab");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->find("Canvas/Panel"), nullptr);
    // The panel has to exist and be switched off; the null check above keeps a renamed path from
    // passing as hidden.
    EXPECT_FALSE(background->find("Canvas/Panel")->activeSelf());
}

TEST_F(StartReplyTest, UnknownMapStartsNothing) {
    engine::LogCapture log;
    // The reply itself is a success, so the refusal comes from the map id. The clock stays at 0,
    // the battle UI stays hidden and the log names the map.
    start(1, 99);
    EXPECT_FALSE(gm->isSendNet);
    EXPECT_EQ(app->world().time.timeScale, 0.f);
    EXPECT_FALSE(gm->battleUI.get()->activeSelf());
    EXPECT_TRUE(log.contains("地图 == 99"));
}

}  // namespace
}  // namespace game
