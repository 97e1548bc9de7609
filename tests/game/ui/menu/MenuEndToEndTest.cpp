// From the main screen into a battle and back against the real gameserver on a free loopback port:
// the nickname (a refused one first), a hero bought, a talent bought and reset, hero and map chosen,
// a headless battle the autopilot plays until it leaves through the pause panel, and the main screen
// again showing the gold the server holds. The test's economy starts accounts with more gold and
// trusts a battle's length (a headless battle runs faster than real time); the shipped rules do not.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/gameManager.h"
#include "game/net/GameApi.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "tests/game/ui/menu/MenuFixture.h"
#include "tests/server/ServerProcess.h"

namespace game::testing {
namespace {

constexpr int kStartingGold = 3000;
constexpr double kBattleSeconds = 200.0;  // battle time the autopilot plays before it leaves (gold by then)

std::string trustingEconomy(const std::filesystem::path& dir) {
    std::ifstream in(std::filesystem::path(HORDE_CONTENT_DIR) / "server" / "economy.json");
    nlohmann::json economy = nlohmann::json::parse(in);
    economy["startingGold"] = kStartingGold;
    economy["battle"]["clockSlackSeconds"] = 100000;
    std::filesystem::create_directories(dir);
    const auto file = dir / "economy.json";
    std::ofstream(file) << economy.dump();
    return file.string();
}

class MenuEndToEndTest : public MenuTest {
protected:
    void beforeStart() override {
        ASSERT_TRUE(gameserver.running());
        GameEntry::BaseUrl = gameserver.baseUrl();
        physics = makeBattlePhysics();
        app.addSystem(physics.get());
        app.addSystem(&autopilot);
    }
    void TearDown() override {
        app.removeSystem(&autopilot);
        app.removeSystem(physics.get());
        MenuTest::TearDown();
    }
    void type(MakeNameUI* prompt, const std::string& name) {
        prompt->name.get()->setText("");
        prompt->name.get()->focus();
        frame([name](engine::Input& in) { in.commitText(name); });
        prompt->name.get()->blur();
    }
    // The account's gold as the server holds it, read from the gold ranking.
    int serverGold() {
        int gold = -1;
        const std::string uid = engine::SettingsStore::shared().getString("uid");
        GameApi::moneyRankingList([&](bool success, const RankingReply& reply, const nlohmann::json*) {
            for (const RankItem& r : reply.moneyRankingList)
                if (success && r.userId == uid) gold = r.money;
        });
        EXPECT_TRUE(idle());
        return gold;
    }

    testing_server::ServerProcess gameserver{
        {"--economy",
         trustingEconomy(::testing_support::testDataDir() / ("economy_" + std::to_string(::getpid())))}};
    std::unique_ptr<engine::PhysicsWorld> physics;
    BattleAutopilot autopilot;
};

TEST_F(MenuEndToEndTest, IntoABattleThroughTheMenusAndBackWithTheServersGold) {
    // A new account has no name yet: the prompt is open.
    MakeNameUI* prompt = ctrl().makeNameUI.get();
    ASSERT_NE(prompt, nullptr);
    type(prompt, "管理员");
    press(prompt, "bg/confirm");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textAt(prompt, "bg/tip"), "昵称包含敏感词汇，请重新输入");
    EXPECT_FALSE(profile().isSetName);
    type(prompt, "荒原行者");
    press(prompt, "bg/confirm");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(ctrl().makeNameUI.get(), nullptr);
    EXPECT_EQ(textAt(main(), "nameImage/nickName"), "荒原行者");
    EXPECT_EQ(textAt(main(), "coinImage/coin"), std::to_string(kStartingGold));

    // Hero 2 bought for its table price.
    press(main(), "btns/start");
    ASSERT_TRUE(idle());
    SelectHeroUI* heroes = ctrl().selectHeroUI.get();
    ASSERT_NE(heroes, nullptr);
    press(heroes, "selectHero/heroList/Viewport/Content/2");
    press(heroes, "selectHero/unLock");
    ASSERT_TRUE(idle());
    const int afterHero = kStartingGold - DbManager::Instance().getHeroDataById(2)->money;
    EXPECT_EQ(profile().money, afterHero);
    EXPECT_TRUE(profile().GetHeroData(2)->isBuy);
    EXPECT_TRUE(shown(heroes, "selectHero/use"));
    press(heroes, "mask");
    frames(1);

    // A talent bought, then every talent reset after a video.
    press(main(), "btns/selecItem");
    ASSERT_TRUE(idle());
    SelectItemUI* talents = ctrl().selectItemUI.get();
    ASSERT_NE(talents, nullptr);
    const TalentClass& first = DbManager::Instance().talentDB[0];
    press(talents, "buyBtn");
    ASSERT_TRUE(idle());
    EXPECT_EQ(talents->getTalentLv(first.id), 1);
    EXPECT_EQ(profile().money, afterHero - first.priceList[0]);
    press(talents, "resetBtn");
    ASSERT_TRUE(idle());
    ASSERT_TRUE(idle());
    EXPECT_EQ(talents->getTalentLv(first.id), 0);
    EXPECT_EQ(profile().money, serverGold());
    EXPECT_EQ(textAt(main(), "coinImage/coin"), std::to_string(profile().money));
    press(talents, "mask");
    frames(1);

    // Hero 2 on map 1.
    press(main(), "btns/start");
    ASSERT_TRUE(idle());
    heroes = ctrl().selectHeroUI.get();
    ASSERT_NE(heroes, nullptr);
    press(heroes, "selectHero/heroList/Viewport/Content/2");
    press(heroes, "selectHero/use");
    ASSERT_TRUE(idle());
    SelectLevelUI* maps = ctrl().selectLevelUI.get();
    ASSERT_NE(maps, nullptr);
    ASSERT_TRUE(buttonAt(maps, "use")->interactable);
    const int beforeBattle = profile().money;
    app.world().random.seed(11);  // the same battle every run: one in which the hero picks up gold
    press(maps, "use");

    // The autopilot plays; then the player leaves through the pause panel and the end panel.
    ASSERT_TRUE(app.runUntil(
        [] { return BattleAutopilot::battleRunning() && BattleAutopilot::battleSeconds() >= kBattleSeconds; },
        60 * 60 * 5));
    EXPECT_EQ(gameManager::Instance->heroId, 2);
    frame([](engine::Input& in) { in.keyDown(engine::Key::Pause); });
    frames(1);
    engine::Entity* battleUI = gameManager::Instance->battleUI.get();
    ASSERT_NE(battleUI, nullptr);
    engine::Entity* leave = battleUI->find("battlePauseUI/logoutBtn");
    ASSERT_TRUE(leave != nullptr && leave->activeInHierarchy());
    leave->getComponent<engine::Button>()->click();
    ASSERT_TRUE(app.runUntil([] { return BattleAutopilot::battleOver(); }, 600));
    ASSERT_TRUE(idle());
    const int reported = profile().money;
    battleUI->find("gameOverPanel/panel1/nextBtn")->getComponent<engine::Button>()->click();
    frames(1);
    battleUI->find("gameOverPanel/panel2/restartBtn")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(app.runUntil([this] { return main() != nullptr; }, 600));
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), std::to_string(reported));
    EXPECT_EQ(reported, serverGold());
    EXPECT_GT(reported, beforeBattle) << "the battle's gold was counted";
    EXPECT_EQ(textAt(main(), "nameImage/nickName"), "荒原行者");
    EXPECT_EQ(ctrl().makeNameUI.get(), nullptr) << "named: no prompt on the way back";
}

}  // namespace
}  // namespace game::testing
