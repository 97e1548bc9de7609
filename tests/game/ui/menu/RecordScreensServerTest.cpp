// The portrait, collection, achievement and ranking screens against the real gameserver on a free
// loopback port: a portrait bought through the dialog and put into use (the server takes the gold,
// the screen waits for a reply that reports it), one the gold does not cover refused, a new account's
// collection and achievements as the server lists them (nothing collected or reached before a
// battle), and the player in the ranking with the portrait now in use.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Settings.h"
#include "game/net/GameApi.h"
#include "game/net/NetworkFunc.h"
#include "game/ui/menu/AchievementUI.h"
#include "game/ui/menu/CollectionUI.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/SelectPortraitUI.h"
#include "tests/game/ui/menu/MenuFixture.h"
#include "tests/server/ServerProcess.h"

namespace game::testing {
namespace {

class RecordScreensServerTest : public MenuTest {
protected:
    void beforeStart() override {
        ASSERT_TRUE(gameserver.running());
        GameEntry::BaseUrl = gameserver.baseUrl();
    }
    void SetUp() override {
        MenuTest::SetUp();
        // A new account is asked for a name; these screens do without one.
        if (MakeNameUI* prompt = ctrl().makeNameUI.get()) press(prompt, "bg/cancle");
        frames(1);
    }
    // The player's entry in the gold ranking as the server holds it.
    std::optional<RankItem> ownRank() {
        std::optional<RankItem> own;
        const std::string uid = engine::SettingsStore::shared().getString("uid");
        GameApi::moneyRankingList([&](bool success, const RankingReply& reply, const nlohmann::json*) {
            for (const RankItem& r : reply.moneyRankingList)
                if (success && r.userId == uid) own = r;
        });
        EXPECT_TRUE(idle());
        return own;
    }
    engine::Entity* topDialog(std::string_view name) {
        engine::Entity* root = UIManager::Instance().UIRoot();
        engine::Entity* found = nullptr;
        for (size_t i = 0; root != nullptr && i < root->childCount(); ++i) {
            engine::Entity* c = root->child(i);
            if (c->name() == name && !c->destroyRequested()) found = c;
        }
        return found;
    }
    const HeadImageData* portrait(int id) {
        for (const HeadImageData& h : profile().headList)
            if (h.id == id) return &h;
        return nullptr;
    }

    testing_server::ServerProcess gameserver;
};

TEST_F(RecordScreensServerTest, APortraitIsBoughtThroughTheDialogPutIntoUseAndShownInTheRanking) {
    const int gold = profile().money;
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    SelectPortraitUI* portraits = ctrl().portraitUI.get();
    ASSERT_NE(portraits, nullptr);
    ASSERT_GE(profile().headList.size(), 3u);
    const HeadImageData second = profile().headList[1];
    ASSERT_FALSE(second.isGet);
    ASSERT_LE(second.price, gold);

    portraits->ShowPortraitInfo(second);
    ASSERT_TRUE(shown(portraits, "selectPortrait/unLock"));
    press(portraits, "selectPortrait/unLock");
    engine::Entity* dialog = topDialog("TipsUI_Select");
    ASSERT_NE(dialog, nullptr);
    dialog->find("bg/confirm")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(portrait(second.id)->isGet);
    EXPECT_TRUE(shown(portraits, "selectPortrait/use"));
    EXPECT_EQ(textAt(main(), "coinImage/coin"), std::to_string(gold)) << "the purchase reply reports no gold";
    std::optional<RankItem> own = ownRank();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->money, gold - second.price) << "the server took the price";

    press(portraits, "selectPortrait/use");
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().headImageId, second.id);
    EXPECT_TRUE(shown(portraits, "selectPortrait/inUse"));
    EXPECT_EQ(main()->portrait.get()->sprite, "Sprite2D/HeadImage_Spr/" + std::to_string(second.id));

    // The list again from the server: owned, and the screen reused with its selection.
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    EXPECT_EQ(ctrl().portraitUI.get(), portraits);
    EXPECT_TRUE(portrait(second.id)->isGet);
    EXPECT_EQ(portraits->curHead->id, second.id);

    // One the gold left does not cover: refused, nothing changes, the player reads why.
    const HeadImageData* dear = nullptr;
    for (const HeadImageData& h : profile().headList)
        if (!h.isGet && h.price > own->money) dear = &h;
    ASSERT_NE(dear, nullptr);
    const int dearId = dear->id;
    ctrl().SendBuyPortrait(*dear);
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_FALSE(portrait(dearId)->isGet);
    engine::Entity* refusal = topDialog("TipsUI_Text");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->find("bg/content")->getComponent<engine::Text>()->text,
              NetworkFunc::ParserErrorCode(3001));

    own = ownRank();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->headImageId, second.id);
    press(main(), "btns/rankList");
    ASSERT_TRUE(idle());
    engine::Entity* ranking = UIManager::Instance().UIRoot()->find("RankListUI");
    ASSERT_NE(ranking, nullptr);
    EXPECT_GE(ranking->find("rankList/Viewport/Content")->childCount(), 1u);
}

TEST_F(RecordScreensServerTest, ANewAccountsCollectionAndAchievementsComeFromTheServer) {
    std::optional<CollectionReply> truth;
    GameApi::collection([&](bool success, const CollectionReply& reply, const nlohmann::json*) {
        if (success) truth = reply;
    });
    ASSERT_TRUE(idle());
    ASSERT_TRUE(truth);

    press(main(), "btns/collection");
    ASSERT_TRUE(idle());
    CollectionUI* collection = ctrl().collectionUI.get();
    ASSERT_NE(collection, nullptr);
    engine::Entity* rows = at(collection, "list/Viewport/Content");
    const DbManager& db = DbManager::Instance();
    ASSERT_EQ(rows->childCount(), db.abilityDB.size() + db.passiveDB.size() + db.propDB.size());
    auto holds = [](const std::vector<int>& ids, int id) {
        return std::count(ids.begin(), ids.end(), id) > 0;
    };
    std::vector<bool> had;
    for (const AbilityClass& a : db.abilityDB)
        had.push_back(holds(truth->abilityIds, a.id));
    for (const PassiveClass& p : db.passiveDB)
        had.push_back(holds(truth->passiveIds, p.id));
    for (const PropClass& p : db.propDB)
        had.push_back(holds(truth->propIds, p.id));
    for (size_t n = 0; n < had.size(); ++n)
        EXPECT_EQ(rows->child(n)->find("empty")->activeSelf(), !had[n]) << n;
    press(collection, "mask");
    frames(1);

    press(main(), "btns/achievement");
    ASSERT_TRUE(idle());
    AchievementUI* achievements = ctrl().achievementUI.get();
    ASSERT_NE(achievements, nullptr);
    EXPECT_TRUE(profile().achList.empty()) << "nothing reached before a battle";
    engine::Entity* list = at(achievements, "achievement/list/Viewport/Content");
    ASSERT_EQ(list->childCount(), db.achDB.size());
    for (size_t i = 0; i < list->childCount(); ++i)
        EXPECT_FALSE(list->child(i)->find("state/reach")->activeSelf()) << i;
}

}  // namespace
}  // namespace game::testing
