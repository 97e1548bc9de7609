// The revive offer of a battle through a rewarded video that the game server confirms.

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "game/battle/Player.h"
#include "game/frame/GameEntry.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/game/platform/FakeGameServer.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// Kills the hero in a running battle so that the revive offer comes up, then presses its video
// button and checks both answers the server can give. SetUp points GameEntry::BaseUrl at the fake
// server and registers the HTTP client with the app, so a press only starts the request and
// runUntilIdle carries it to its reply.
class ReviveByVideoTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        app->addSystem(&http);
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = server.url();
        hero = gm->playerLogic();
        // Clears any immunity, so that damage of 1000 more than the current health is certain to
        // bring the hero down.
        hero->immunityTime = -1.f;
        hero->printPlayerHp(hero->curHp + 1000.f);
        ASSERT_TRUE(shown("revivePanel"));
    }
    void TearDown() override {
        GameEntry::BaseUrl = savedUrl;
        app->removeSystem(&http);
        PanelTest::TearDown();
    }

    FakeGameServer server;
    engine::HttpClient http;
    std::string savedUrl;
    Player* hero = nullptr;
};

TEST_F(ReviveByVideoTest, TheConfirmedVideoRevivesTheHero) {
    EXPECT_EQ(timeScale(), 0.f);
    press("revivePanel/ad");
    EXPECT_TRUE(shown("revivePanel"));  // not before the server said so
    ASSERT_TRUE(runUntilIdle(*app, http));
    EXPECT_FALSE(shown("revivePanel"));
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(hero->curHp, hero->maxHp);
    EXPECT_FALSE(gm->isGameOver);
    // The body is cut from adId to its end, so the match also requires adId to be the last field.
    EXPECT_EQ(server.bodies().back().substr(server.bodies().back().find("adId")), "adId=7");
}

TEST_F(ReviveByVideoTest, ARefusedVideoLeavesTheOfferAndGivingUpEndsTheBattle) {
    // The outer code is 0 here and the refusal sits in data.errCode; judging by the outer code
    // alone would revive the hero.
    server.answer(R"({"code":0,"msg":"","data":{"errCode":2015}})");
    press("revivePanel/ad");
    ASSERT_TRUE(runUntilIdle(*app, http));
    EXPECT_TRUE(shown("revivePanel"));
    EXPECT_FALSE(part<engine::Button>("revivePanel/ad")->interactable);
    EXPECT_LE(hero->curHp, 0.f);
    press("revivePanel/cancle");
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(shown("gameOverPanel"));
}

}  // namespace
}  // namespace game::testing
