// The menu screens' rules, drawn from the tables and the profile the loopback server's replies
// filled: purchase states, grey maps, talent frames and prices, the video countdown, rows reused by
// position, and bad replies that change nothing and say why.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "game/battle/gameManager.h"

#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/NicknameRule.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

// Heroes 1 owned, 2 and 3 open (800 and 1200 gold), 4 to 10 not open.
constexpr const char* kRoles =
    R"({"code":0,"msg":"","data":{"roleList":[{"id":1,"isOpen":true,"isBuy":true},)"
    R"({"id":2,"isOpen":true,"isBuy":false},{"id":3,"isOpen":true,"isBuy":false},)"
    R"({"id":4,"isOpen":false,"isBuy":false},{"id":5,"isOpen":false,"isBuy":false},)"
    R"({"id":6,"isOpen":false,"isBuy":false},{"id":7,"isOpen":false,"isBuy":false},)"
    R"({"id":8,"isOpen":false,"isBuy":false},{"id":9,"isOpen":false,"isBuy":false},)"
    R"({"id":10,"isOpen":false,"isBuy":false}]}})";

// Each helper sets the server's reply first, then opens the screen and waits until that reply has
// been handled. They use EXPECT and not ASSERT because gtest allows ASSERT only in functions that
// return void; callers therefore check the returned pointer themselves.
class MenuScreensTest : public MenuTest {
protected:
    SelectHeroUI* openHeroes() {
        server.answer("/player/role", kRoles);
        press(main(), "btns/start");
        EXPECT_TRUE(idle());
        return ctrl().selectHeroUI.get();
    }
    // Takes the unlocked maps as a JSON array, such as "[1,2]", which is spliced into the reply.
    // The hero screen is passed over: hero 1 is confirmed directly on the controller.
    SelectLevelUI* openMaps(const char* mapIds) {
        server.answer("/player/map", std::string(R"({"code":0,"msg":"","data":{"mapIds":)") + mapIds + "}}");
        ctrl().SelectHeroConfirm(1);
        EXPECT_TRUE(idle());
        return ctrl().selectLevelUI.get();
    }
    // Takes a JSON array of id and level records; a talent left out of it has not been bought.
    SelectItemUI* openTalents(const char* talentList) {
        server.answer("/player/talent",
                      std::string(R"({"code":0,"msg":"","data":{"talentList":)") + talentList + "}}");
        press(main(), "btns/selecItem");
        EXPECT_TRUE(idle());
        return ctrl().selectItemUI.get();
    }
};

// The cases fix both the limit and the order of the checks. Six Chinese characters are sent and
// seven are too long, and "abcdefg" reports its length although it has no Chinese either, so
// length is judged first. An emoji counts as two, as in UTF-16: three of them and one character
// make 2+2+2+1 = 7, which is over six, while one emoji and two characters make 4. Bytes that are
// not valid UTF-8 count as having no Chinese.
TEST(NicknameRuleTest, LengthAndChineseDecideWhatIsSent) {
    struct Case {
        const char* name;
        NicknameCheck expected;
    };
    for (const Case& c :
         {Case{"", NicknameCheck::Empty}, Case{"ab勇", NicknameCheck::Send},
          Case{"abc", NicknameCheck::NoChinese}, Case{"荒原上的勇者们", NicknameCheck::TooLong},
          Case{"荒原上的勇者", NicknameCheck::Send}, Case{"abcdefg", NicknameCheck::TooLong},
          Case{"\xff\xfe", NicknameCheck::NoChinese}, Case{"😀勇者", NicknameCheck::Send},
          Case{"😀😀😀勇", NicknameCheck::TooLong}})
        EXPECT_EQ(checkNickname(c.name), c.expected) << c.name;
}

TEST_F(MenuScreensTest, TheMainScreenShowsTheProfileAndTheDailyVideoCount) {
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "1000");
    EXPECT_EQ(textAt(main(), "nameImage/nickName"), "阿斩");
    // The 1 comes from getMoneyNum in the login reply.
    EXPECT_EQ(textAt(main(), "ad/desc/Text"), "1/3");
    EXPECT_TRUE(buttonAt(main(), "ad")->interactable);
    // Changes the count in the profile and redraws by hand; at three of three the button must be
    // off.
    profile().SetAdMoneyNum(3);
    main()->ShowAdState();
    EXPECT_EQ(textAt(main(), "ad/desc/Text"), "3/3");
    EXPECT_FALSE(buttonAt(main(), "ad")->interactable);
    EXPECT_FALSE(shown(main(), "ad/time")) << "no countdown before a video";
}

TEST_F(MenuScreensTest, AdButtonsCountTheCoolDownDownInWholeSeconds) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    // Hero 2 is not owned, so its video button is on screen. With the owned hero 1 selected that
    // button is hidden, and its countdown could not be seen.
    heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(2));
    GameEntry::Instance->StartAdTimer();
    frames(1);
    EXPECT_TRUE(shown(main(), "ad/time"));
    EXPECT_EQ(textAt(main(), "ad/time/Text"), "30");
    EXPECT_EQ(textAt(heroes, "selectHero/ad/time/Text"), "30");
    // 60 * 29 + 30 = 1770 frames at 60 a second. About half a second of the 30 is left, and it
    // shows as "1": the seconds are rounded up, so a running countdown does not read "0".
    frames(60 * 29 + 30);  // 29.5 seconds on
    EXPECT_EQ(textAt(main(), "ad/time/Text"), "1");
    // One more second passes the end of the 30, and both countdowns must go away.
    frames(60);
    EXPECT_FALSE(shown(main(), "ad/time"));
    EXPECT_FALSE(shown(heroes, "selectHero/ad/time"));
}

// Ownership is decided first, then openness, then gold. With 1000 gold, hero 1 is owned and offers
// only use; hero 2 costs 800 and can be unlocked; hero 3 costs 1200 and shows the disabled button.
// Hero 4 is not open, so even 99999 gold brings up neither a price nor an unlock button, just the
// video.
TEST_F(MenuScreensTest, HeroPurchaseStatesFollowOwnershipOpennessAndGold) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->curHero->id, 1) << "the first hero is selected at first";
    struct Case {
        int hero;
        int gold;
        bool use, unLock, unLockDisable, coin, ad;
    };
    for (const Case& c :
         {Case{1, 1000, true, false, false, false, false}, Case{2, 1000, false, true, false, true, true},
          Case{3, 1000, false, false, true, true, true}, Case{4, 99999, false, false, false, false, true}}) {
        profile().SetMoney(c.gold);
        heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(c.hero));
        SCOPED_TRACE(c.hero);
        EXPECT_EQ(shown(heroes, "selectHero/use"), c.use);
        EXPECT_EQ(shown(heroes, "selectHero/unLock"), c.unLock);
        EXPECT_EQ(shown(heroes, "selectHero/unLockDisable"), c.unLockDisable);
        EXPECT_EQ(shown(heroes, "selectHero/coin"), c.coin);
        EXPECT_EQ(shown(heroes, "selectHero/ad"), c.ad);
        if (c.coin) {
            const auto* price = at(heroes, "selectHero/coin/coinNum")->getComponent<engine::Text>();
            EXPECT_EQ(price->text, std::to_string(DbManager::Instance().getHeroDataById(c.hero)->money));
            // Red is recognised by a second colour component below 0.5. At 1000 gold the price 800
            // must stay above that and the price 1200 must fall below it.
            EXPECT_EQ(price->color.y < 0.5f, c.unLockDisable) << "a price the gold does not cover is red";
        }
    }
    // The loop ended on hero 4, so that hero's texts are the ones on screen.
    EXPECT_EQ(textAt(heroes, "selectHero/desc"),
              "是否使用" + DbManager::Instance().getHeroDataById(4)->name + "开始游戏");
    // rfind with start 0 gives 0 only when the text begins with "lv1:".
    EXPECT_EQ(textAt(heroes, "skillPanel/levels/lv1").rfind("lv1:", 0), 0u);
}

TEST_F(MenuScreensTest, HeroRowsAreNamedByIdAndReusedByPosition) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    engine::Entity* content = heroes->content.get();
    const size_t n = DbManager::Instance().heroDB.size();
    ASSERT_EQ(content->childCount(), n);
    // The pointers are kept so that the second opening can be compared by identity: a rebuilt row
    // would carry the same name but be a different entity.
    std::vector<engine::Entity*> rows;
    for (size_t i = 0; i < n; ++i)
        rows.push_back(content->child(i));
    // An owned hero's picture is named by the id alone; one not yet owned has "-1" after it, as
    // hero 2 does in the next check.
    EXPECT_EQ(rows[0]->getComponent<engine::Image>()->sprite, "Sprite2D/HeadImage_Spr/1");
    EXPECT_EQ(rows[1]->getComponent<engine::Image>()->sprite, "Sprite2D/HeadImage_Spr/2-1");
    EXPECT_FALSE(rows[1]->find("lockSpr")->activeSelf()) << "hero 2 may be bought";
    EXPECT_TRUE(rows[3]->find("lockSpr")->activeSelf()) << "hero 4 is not open";
    EXPECT_TRUE(rows[0]->child(0)->activeSelf()) << "the selected hero's mark";
    // Pressing start again reuses the open screen and its rows.
    press(main(), "btns/start");
    ASSERT_TRUE(idle());
    EXPECT_EQ(ctrl().selectHeroUI.get(), heroes);
    ASSERT_EQ(content->childCount(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(content->child(i), rows[i]) << i;
        EXPECT_EQ(content->child(i)->name(), std::to_string(DbManager::Instance().heroDB[i].id));
    }
}

TEST_F(MenuScreensTest, TheHeroListScrollsToItsLastHeroesByPointerAndByKeys) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    auto* list = at(heroes, "selectHero/heroList/Viewport")->getComponent<engine::ScrollRect>();
    ASSERT_NE(list, nullptr);
    frames(2);
    ASSERT_GT(list->range().x, 0.f) << "ten heroes are wider than the list";
    // Far more than the range, to show that the offset stops at the end.
    list->scrollBy({10000.f, 0.f});
    frames(1);
    EXPECT_FLOAT_EQ(list->offset().x, list->range().x) << "scrolled to the end, and no further";

    // The keys reach the last hero too: the list scrolls as the focus steps past the rows in sight.
    list->setOffset({});
    // Press and release go into separate frames, so that each call is a key press of its own.
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    frames(1);
    // Twelve steps are more than the ten rows need. The surplus must leave the focus on the last
    // row, so Enter picks hero 10; a hero that is not open can still be selected and looked at.
    for (int i = 0; i < 12; ++i)
        key(engine::Key::Right);
    key(engine::Key::Enter);
    ASSERT_TRUE(heroes->curHero);
    EXPECT_EQ(heroes->curHero->id, 10);
}

// The role list on the server still says hero 2 is not bought, so the new state can come only from
// the purchase reply: 200 gold left, which is 1000 less the price of 800, and the hero's new
// flags. Gold, buttons and the row's picture must all follow without the screen being opened
// again.
TEST_F(MenuScreensTest, BuyingAHeroAppliesTheServersGoldAndFlagsAtOnce) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    // The unlock button buys the selected hero, so hero 2 has to be shown first.
    heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(2));
    server.answer(
        "/player/buyRole",
        R"({"code":0,"msg":"","data":{"money":200,"roleData":{"id":2,"isOpen":true,"isBuy":true}}})");
    press(heroes, "selectHero/unLock");
    ASSERT_TRUE(idle());
    EXPECT_EQ(profile().money, 200);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "200");
    EXPECT_TRUE(profile().GetHeroData(2)->isBuy);
    EXPECT_TRUE(shown(heroes, "selectHero/use"));
    EXPECT_FALSE(shown(heroes, "selectHero/coin"));
    // The picture without "-1" proves that the row itself was redrawn, not just the buttons.
    EXPECT_EQ(heroes->content.get()->find("2")->getComponent<engine::Image>()->sprite,
              "Sprite2D/HeadImage_Spr/2");
}

// Four ways to fail, each with its own text. Error 3001 has a message, while 2013 falls back to
// one that quotes the number. The third reply reports success but lacks the money, so it must be
// rejected whole, even though its roleData says the hero was bought. The last is a 503 without a
// body.
TEST_F(MenuScreensTest, ARefusedUnreadableOrLostPurchaseChangesNothingAndSaysWhy) {
    SelectHeroUI* heroes = openHeroes();
    ASSERT_NE(heroes, nullptr);
    heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(2));
    struct Case {
        const char* reply;
        const char* text;
    };
    for (const Case& c :
         {Case{R"({"code":1,"msg":"no","data":{"errCode":3001}})", "金币不足"},
          Case{R"({"code":1,"msg":"no","data":{"errCode":2013}})", "操作失败（错误码 2013）"},
          Case{R"({"code":0,"msg":"","data":{"roleData":{"id":2,"isOpen":true,"isBuy":true}}})",
               "服务器回复无法识别，操作没有完成"},
          Case{MenuServer::kHangUp, kMenuNoReply}}) {
        SCOPED_TRACE(c.reply);
        // Replaces the reply of the case before, since both use the same route.
        server.answer("/player/buyRole", c.reply);
        press(heroes, "selectHero/unLock");
        ASSERT_TRUE(idle());
        frames(1);
        // The test closes no dialog between the cases; dialogText reads the last one under the
        // root, so each case is checked against the newest message.
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_EQ(profile().money, 1000);
        EXPECT_EQ(textAt(main(), "coinImage/coin"), "1000");
        EXPECT_FALSE(profile().GetHeroData(2)->isBuy);
        EXPECT_TRUE(shown(heroes, "selectHero/unLock"));
    }
}

// The server unlocks maps 1 and 2, so rows with an id above 2 must be grey. A locked map can still
// be selected, but its use button is off and the video button takes its place; for an unlocked map
// it is the other way round.
TEST_F(MenuScreensTest, LockedMapsAreGreyAndStartOnlyByVideo) {
    SelectLevelUI* maps = openMaps("[1,2]");
    ASSERT_NE(maps, nullptr);
    engine::Entity* content = maps->content.get();
    ASSERT_EQ(content->childCount(), DbManager::Instance().mapDB.size());
    for (size_t i = 0; i < content->childCount(); ++i) {
        const int id = DbManager::Instance().mapDB[i].id;
        EXPECT_EQ(content->child(i)->name(), std::to_string(id));
        EXPECT_EQ(content->child(i)->find("mapIcon")->getComponent<engine::Image>()->grey, id > 2) << id;
    }
    EXPECT_EQ(maps->curMap->id, 1);
    EXPECT_TRUE(buttonAt(maps, "use")->interactable);
    EXPECT_FALSE(shown(maps, "ad"));
    EXPECT_TRUE(content->child(0)->find("selectState")->activeSelf());
    // Index 3 is the fourth row, which is outside the unlocked list. The mark has to move there
    // from the first row.
    maps->ShowLevelInfo(DbManager::Instance().mapDB[3]);
    EXPECT_FALSE(buttonAt(maps, "use")->interactable);
    EXPECT_TRUE(shown(maps, "ad"));
    EXPECT_FALSE(content->child(0)->find("selectState")->activeSelf());
    EXPECT_TRUE(content->child(3)->find("selectState")->activeSelf());
    EXPECT_EQ(textAt(maps, "mapName"), DbManager::Instance().mapDB[3].name);
}

// The screen is closed while its map request is still under way. The late reply must not touch or
// reopen the screen, yet the profile still keeps the list it brought.
TEST_F(MenuScreensTest, AMapReplyForAClosedScreenIsDropped) {
    server.answer("/player/map", R"({"code":0,"msg":"","data":{"mapIds":[1]}})");
    ctrl().SelectHeroConfirm(1);
    // Pressed before idle(), because waiting first would let the reply arrive while the screen is
    // still open.
    press(ctrl().selectLevelUI.get(), "mask");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(ctrl().selectLevelUI.get(), nullptr);
    EXPECT_EQ(profile().mapList, std::vector<int>{1});
}

TEST_F(MenuScreensTest, TalentFramesPricesAndTopLevels) {
    // Talent 1 at level 2 of 5; talent 12 at its top level 2.
    SelectItemUI* talents = openTalents(R"([{"id":1,"level":2},{"id":12,"level":2}])");
    ASSERT_NE(talents, nullptr);
    const auto& table = DbManager::Instance().talentDB;
    engine::Entity* content = talents->content.get();
    ASSERT_EQ(content->childCount(), table.size());
    engine::Entity* first = content->child(0);
    // A row has five frames. Those below the talent's top level are shown, and those below its
    // present level are lit: talent 1 at level 2 shows frames 0 to 4 and lights 0 and 1.
    for (int k = 0; k < 5; ++k) {
        const std::string frame = "lvPanel/frame" + std::to_string(k);
        EXPECT_EQ(first->find(frame)->activeSelf(), k < table[0].lvmax) << k;
        EXPECT_EQ(first->find(frame + "/selected")->activeSelf(), k < 2) << k;
    }
    EXPECT_TRUE(first->find("selected")->activeSelf());
    EXPECT_EQ(textAt(talents, "name"), table[0].name);
    // The price list is indexed by the present level, so entry 2 is the price of going from level
    // 2 to level 3.
    EXPECT_EQ(textAt(talents, "coin/coinNum"), std::to_string(table[0].priceList[2]));
    EXPECT_FALSE(shown(talents, "disableBuyBtn"));
    EXPECT_TRUE(shown(talents, "buyBtn")) << "offered whatever the gold";
    // checkCab takes a position in the table and not an id, so the row of talent 12 is looked up
    // first. The loop has no other end, so the table must contain that id.
    size_t top = 0;
    while (table[top].id != 12)
        ++top;
    talents->checkCab(static_cast<int>(top));
    // At the top level there is no next price: the text is empty and the disabled button is shown.
    EXPECT_EQ(textAt(talents, "coin/coinNum"), "");
    EXPECT_TRUE(shown(talents, "disableBuyBtn"));
    EXPECT_FALSE(first->find("selected")->activeSelf());
    EXPECT_TRUE(content->child(top)->find("selected")->activeSelf());
    EXPECT_EQ(content->child(top)->find("lvPanel/frame2")->activeSelf(), false) << "talent 12 has two levels";
}

TEST_F(MenuScreensTest, BuyingAndResettingTalentsTakeTheServersLevelsAndGold) {
    SelectItemUI* talents = openTalents(R"([{"id":1,"level":2}])");
    ASSERT_NE(talents, nullptr);
    // Position 1 is the second talent. It is missing from the list the server gave, so this is its
    // first purchase.
    talents->checkCab(1);
    const int second = DbManager::Instance().talentDB[1].id;
    // The id is taken from the table so that the reply names the very talent that is selected.
    server.answer("/player/buyTalent", R"({"code":0,"msg":"","data":{"money":900,"talentId":)" +
                                           std::to_string(second) + R"(,"level":1}})");
    press(talents, "buyBtn");
    ASSERT_TRUE(idle());
    EXPECT_EQ(talents->getTalentLv(second), 1) << "a first purchase adds the record";
    EXPECT_EQ(talents->getTalentLv(1), 2) << "other talents keep their levels";
    EXPECT_TRUE(talents->content.get()->child(1)->find("lvPanel/frame0/selected")->activeSelf());
    EXPECT_EQ(profile().money, 900);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "900");
    // A refused purchase changes nothing.
    server.answer("/player/buyTalent", R"({"code":1,"msg":"no","data":{"errCode":3001}})");
    press(talents, "buyBtn");
    ASSERT_TRUE(idle());
    EXPECT_EQ(talents->getTalentLv(second), 1);
    EXPECT_EQ(profile().money, 900);
    // The reset costs a video, which the server confirms, then the reset's own reply.
    server.answer("/player/advertisement", R"({"code":0,"msg":"","data":{"money":900,"getMoneyNum":1}})");
    server.answer("/player/resetTalent", R"({"code":0,"msg":"","data":{"money":1500}})");
    press(talents, "resetBtn");
    ASSERT_TRUE(idle());
    // The reset sends its own request once the video is confirmed, so a second wait covers what
    // the first reply set off.
    ASSERT_TRUE(idle());
    EXPECT_EQ(talents->getTalentLv(1), 0);
    EXPECT_EQ(talents->getTalentLv(second), 0);
    EXPECT_FALSE(talents->content.get()->child(0)->find("lvPanel/frame0/selected")->activeSelf());
    // 1500 is from the reset's reply; the 900 in the video's reply must not be what remains.
    EXPECT_EQ(profile().money, 1500);
}

// The handover is checked right after the click and before any waiting, so it must not depend on
// the server's reply. Hero 1 comes from openMaps, and map 1 is the one selected when the screen
// opens.
TEST_F(MenuScreensTest, ChoosingHeroAndMapHandsThemToTheBattleAndHidesTheMenus) {
    SelectLevelUI* maps = openMaps("[1]");
    ASSERT_NE(maps, nullptr);
    press(maps, "use");
    EXPECT_EQ(profile().BattleHero, 1);
    EXPECT_EQ(profile().BattleMapId, 1);
    EXPECT_EQ(gameManager::Instance->heroId, 1);
    EXPECT_FALSE(UIManager::Instance().UIRoot()->activeSelf());
    // Lets the start request reach the server before its record of calls is read.
    ASSERT_TRUE(idle());
    const auto calls = server.calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
        return c.find("/openapi/battle/startBattle") != std::string::npos;
    }));
}

TEST_F(MenuScreensTest, KeysAndTheGamepadMoveConfirmAndGoBack) {
    server.answer("/player/role", kRoles);
    // One frame down and one frame up, so that every key is released before the next is pressed.
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    key(engine::Key::Enter);  // the main screen's focus starts on start
    ASSERT_TRUE(idle());
    SelectHeroUI* heroes = ctrl().selectHeroUI.get();
    ASSERT_NE(heroes, nullptr);
    // The stick steps the focus to the right along the hero rows; confirm selects that hero.
    frame([](engine::Input& in) { in.setSticks({1.f, 0.f}, {}); });
    // Back to the centre, so that the stick does not go on moving the focus.
    frame([](engine::Input& in) { in.setSticks({}, {}); });
    key(engine::Key::Enter);
    // Shows only that some hero is selected, not which one the stick reached.
    EXPECT_NE(heroes->curHero->id, 0);
    key(engine::Key::Escape);  // back presses the mask
    frames(1);
    EXPECT_EQ(ctrl().selectHeroUI.get(), nullptr);
    // Going back closes the top screen alone; the main screen stays.
    EXPECT_NE(main(), nullptr);
}

// Starts with an account that has no name, so the login opens the nickname prompt over the menus.
class NamelessMenuTest : public MenuScreensTest {
protected:
    // Replaces the default login reply. It has to happen here, because the login is sent while
    // SetUp loads the scene.
    void beforeStart() override {
        server.answer("GameLogin",
                      R"({"code":0,"msg":"","data":{"uid":"10001","token":"t0ken","nickname":"","money":0,)"
                      R"("headImageId":0,"isSetNickname":false,"getMoneyNum":0}})");
    }
    // Asked of the controller each time, since the prompt can close during a test; it is null from
    // then on, so type() needs an open prompt.
    MakeNameUI* prompt() { return ctrl().makeNameUI.get(); }
    // The field takes typed text while it has the focus, and the text is delivered in a frame of
    // its own between focus and blur.
    void type(const std::string& name) {
        prompt()->name.get()->focus();
        frame([name](engine::Input& in) { in.commitText(name); });
        prompt()->name.get()->blur();
    }
};

TEST_F(NamelessMenuTest, TheNicknameIsCheckedHereThenByTheServer) {
    ASSERT_NE(prompt(), nullptr);
    type("abc");
    EXPECT_EQ(prompt()->name.get()->text, "abc") << "typed through the text input";
    press(prompt(), "bg/confirm");
    // Checked without waiting for the network: the refusal comes from the local rule.
    EXPECT_EQ(textAt(prompt(), "bg/tip"), kNicknameNoChinese);
    // Emptied so that the field holds just the next name.
    prompt()->name.get()->setText("");
    type("管理员");
    // This name has three Chinese characters and passes the local rule, so it is the server that
    // refuses it; code 2018 has its own text in the prompt.
    server.answer("/player/setNickname", R"({"code":1,"msg":"no","data":{"errCode":2018}})");
    press(prompt(), "bg/confirm");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textAt(prompt(), "bg/tip"), "昵称包含敏感词汇，请重新输入");
    EXPECT_FALSE(profile().isSetName);
    prompt()->name.get()->setText("");
    type("荒原行者");
    server.answer("/player/setNickname", R"({"code":0,"msg":"","data":{"nickname":"荒原行者"}})");
    press(prompt(), "bg/confirm");
    ASSERT_TRUE(idle());
    // Gives the closed prompt a frame to be destroyed, after which the controller's reference
    // reads as null.
    frames(1);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_TRUE(profile().isSetName);
    EXPECT_EQ(textAt(main(), "nameImage/nickName"), "荒原行者");
}

// Cancelling closes the prompt but leaves the account without a name. OnInit is called by hand to
// bring the menus up again, and it must open a new prompt because isSetName is still false.
TEST_F(NamelessMenuTest, ThePromptComesBackWithTheMenusUntilANameIsSet) {
    ASSERT_NE(prompt(), nullptr);
    frame([](engine::Input& in) { in.keyDown(engine::Key::Escape); });  // back is the cancel button
    frames(1);
    EXPECT_EQ(prompt(), nullptr);
    ctrl().OnInit();
    EXPECT_NE(prompt(), nullptr);
}

}  // namespace
}  // namespace game::testing
