// The portrait, collection, achievement, ranking and settings screens over the loopback server's
// replies, with the generated pictures: the selection rules and states of the portrait screen, the
// purchase that asks first and leaves the gold to the server, numbering across the collection's
// groups, reached achievements, rank frames, settings kept and applied, and refusals that change
// nothing and say why.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Display.h"
#include "engine/audio/AudioChannel.h"
#include "engine/core/Settings.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/GameSettings.h"
#include "game/net/NetworkFunc.h"
#include "game/ui/menu/AchievementUI.h"
#include "game/ui/menu/CollectionUI.h"
#include "game/ui/menu/MenuFailure.h"
#include "game/ui/menu/RankListUI.h"
#include "game/ui/menu/SelectPortraitUI.h"
#include "game/ui/menu/SettingUI.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

// Portraits 1 and 2 owned, 3 to 6 for 400, 600, 800 and 1000 gold.
constexpr const char* kPortraits =
    R"({"code":0,"msg":"","data":{"headImageList":[{"id":1,"price":0,"isGet":true,"isUse":false},)"
    R"({"id":2,"price":200,"isGet":true,"isUse":true},{"id":3,"price":400,"isGet":false,"isUse":false},)"
    R"({"id":4,"price":600,"isGet":false,"isUse":false},{"id":5,"price":800,"isGet":false,"isUse":false},)"
    R"({"id":6,"price":1000,"isGet":false,"isUse":false}]}})";
// A success with empty data. Whatever changes in the profile or on the screens after it was worked
// out by the client from its own request, not read from the reply.
constexpr const char* kDone = R"({"code":0,"msg":"","data":{}})";

// Fixture for the screens driven by canned replies. A test sets the reply for a path with
// server.answer, presses the button that sends the request, lets idle() run it to its end, and
// then reads the entity tree and the profile. The static helpers accept a null entity, so a
// missing part gives a failed expectation with a readable value instead of a crash inside the
// helper.
class RecordScreensTest : public MenuTest {
protected:
    // Both directories are macros set by the build. The second adds the generated pictures to the
    // content the screens load from.
    std::vector<std::filesystem::path> contentRoots() const override {
        return {HORDE_CONTENT_DIR, HORDE_GENERATED_DIR};
    }
    // The id in use goes into the profile before the press, because the screen takes its first
    // selection from there. The list in kPortraits marks portrait 2 with isUse whatever is passed
    // here, so openPortraits(0) also shows that this flag does not select anything.
    SelectPortraitUI* openPortraits(int inUse) {
        profile().SetHeadImageId(inUse);
        // The reply has to be in place before the press, which sends the request.
        server.answer("/player/headImage", kPortraits);
        press(main(), "portraitFrame");
        EXPECT_TRUE(idle());
        return ctrl().portraitUI.get();
    }
    // Rows are found by entity name, and the name means something different on each screen: the id
    // for portraits and achievements, a running number from 0 for the collection. Null when the
    // list or the row is missing.
    static engine::Entity* row(engine::Component* screen, std::string_view content, std::string_view name) {
        engine::Entity* list = at(screen, content);
        return list != nullptr ? list->find(name) : nullptr;
    }
    // An empty path means the entity itself. "(no image)" stands for a missing part or component,
    // which keeps it apart from an Image whose sprite is empty; the ranking test relies on that
    // difference for portrait 0.
    static std::string spriteOf(engine::Entity* e, std::string_view path = {}) {
        engine::Entity* part = e != nullptr && !path.empty() ? e->find(path) : e;
        auto* image = part != nullptr ? part->getComponent<engine::Image>() : nullptr;
        return image != nullptr ? image->sprite : "(no image)";
    }
    // Uses activeInHierarchy, so a part under a hidden parent counts as hidden. A path that does
    // not exist also reads as false.
    static bool shownUnder(engine::Entity* e, std::string_view path) {
        engine::Entity* part = e != nullptr ? e->find(path) : nullptr;
        return part != nullptr && part->activeInHierarchy();
    }
    // The selection mark is taken by position, as the row's first child. A child put before it in
    // the row would be read in its place. Only the mark's own flag counts here, not whether its
    // parents are active.
    static bool markShown(engine::Entity* portraitRow) {
        return portraitRow != nullptr && portraitRow->child(0) != nullptr &&
               portraitRow->child(0)->activeSelf();
    }
    // Matches part of a recorded call, which reads as the path, a space and the form fields, as in
    // "buyHeadImage uid=10001&headImageId=3". Being a substring search, "headImageId=1" would also
    // match 10; the ids used here stop at 6.
    bool called(std::string_view what) {
        const auto calls = server.calls();
        return std::any_of(calls.begin(), calls.end(),
                           [what](const std::string& c) { return c.find(what) != std::string::npos; });
    }
    // The selection dialog on top, or nullptr.
    engine::Entity* selectDialog() {
        engine::Entity* root = UIManager::Instance().UIRoot();
        engine::Entity* found = nullptr;
        // There is no break, so the last matching child wins. A dialog already asked to go is
        // skipped, because it can still be among the children when the next one is looked up.
        for (size_t i = 0; root != nullptr && i < root->childCount(); ++i) {
            engine::Entity* c = root->child(i);
            if (c->name() == "TipsUI_Select" && !c->destroyRequested()) found = c;
        }
        return found;
    }
    static constexpr const char* kPortraitRows = "selectPortrait/Bg/portraitList/Viewport/Content";
};

TEST_F(RecordScreensTest, ThePortraitScreenOpensOnThePortraitInUseWithOwnedOnesInColour) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    ASSERT_TRUE(portraits->curHead);
    EXPECT_EQ(portraits->curHead->id, 2);
    EXPECT_TRUE(markShown(row(portraits, kPortraitRows, "2")));
    EXPECT_FALSE(markShown(row(portraits, kPortraitRows, "1")));
    // The name is that of the hero with the portrait's id, as listed in PlayerData::idName.
    EXPECT_EQ(textAt(portraits, "selectPortrait/headName"), "艾丽莎");
    EXPECT_TRUE(shown(portraits, "selectPortrait/inUse"));
    EXPECT_FALSE(shown(portraits, "selectPortrait/use"));
    // An owned portrait uses the picture named by its id, one not yet owned the variant with "-1"
    // after it: 1 is owned, 3 is not.
    EXPECT_EQ(spriteOf(row(portraits, kPortraitRows, "1")), "Sprite2D/HeadImage_Spr/1");
    EXPECT_EQ(spriteOf(row(portraits, kPortraitRows, "3")), "Sprite2D/HeadImage_Spr/3-1");
    // Portrait 2 has a neighbour on both sides in the list of six, so neither arrow is blocked.
    EXPECT_TRUE(buttonAt(portraits, "selectPortrait/Bg/leftArrow")->interactable);
    EXPECT_TRUE(buttonAt(portraits, "selectPortrait/Bg/rightArrow")->interactable);
}

// Covers both ways an arrow can have nowhere to go: no selection to start from, and a selection at
// the end of the list.
TEST_F(RecordScreensTest, WithoutAPortraitInUseNothingIsSelectedAndTheArrowsWaitForATap) {
    SelectPortraitUI* portraits = openPortraits(0);
    ASSERT_NE(portraits, nullptr);
    EXPECT_FALSE(portraits->curHead);
    EXPECT_FALSE(buttonAt(portraits, "selectPortrait/Bg/leftArrow")->interactable);
    EXPECT_FALSE(buttonAt(portraits, "selectPortrait/Bg/rightArrow")->interactable);
    // Called directly, because the disabled buttons would keep a press from reaching them. The
    // handlers themselves must cope with an empty curHead.
    portraits->LeftArrow();
    portraits->RightArrow();
    EXPECT_FALSE(portraits->curHead);
    for (int id = 1; id <= 6; ++id)
        EXPECT_FALSE(markShown(row(portraits, kPortraitRows, std::to_string(id)))) << id;

    row(portraits, kPortraitRows, "6")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(portraits->curHead);
    EXPECT_EQ(portraits->curHead->id, 6);
    EXPECT_FALSE(buttonAt(portraits, "selectPortrait/Bg/rightArrow")->interactable) << "the last portrait";
    EXPECT_TRUE(buttonAt(portraits, "selectPortrait/Bg/leftArrow")->interactable);
    // Again past the disabled button: at the last portrait the handler stays on 6 and neither
    // wraps to 1 nor runs off the list.
    portraits->RightArrow();
    EXPECT_EQ(portraits->curHead->id, 6);
    press(portraits, "selectPortrait/Bg/leftArrow");
    EXPECT_EQ(portraits->curHead->id, 5);
    // The mark has to move with the selection, so the new row is checked for having it and the old
    // one for having lost it.
    EXPECT_TRUE(markShown(row(portraits, kPortraitRows, "5")));
    EXPECT_FALSE(markShown(row(portraits, kPortraitRows, "6")));
}

TEST_F(RecordScreensTest, PortraitStatesFollowUseOwnershipAndGold) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    // One row per state. The four flags are the four parts that exclude each other, so exactly one
    // is true in each case.
    struct Case {
        int portrait;
        int gold;
        bool inUse, use, unLock, unLockDisable;
    };
    // The last two cases sit on the boundary for portrait 6 at 1000 gold: with exactly 1000 it can
    // be unlocked, with 999 it cannot. The owned portraits 2 and 1 show no price at all.
    for (const Case& c : {Case{2, 1000, true, false, false, false}, Case{1, 1000, false, true, false, false},
                          Case{3, 1000, false, false, true, false}, Case{6, 1000, false, false, true, false},
                          Case{6, 999, false, false, false, true}}) {
        SCOPED_TRACE(std::to_string(c.portrait) + " with " + std::to_string(c.gold));
        // The gold is set before ShowPortraitInfo, since that call is what draws the state being
        // checked.
        profile().SetMoney(c.gold);
        // The ids in kPortraits run from 1 without gaps, so portrait 6 is headList[5].
        portraits->ShowPortraitInfo(profile().headList[static_cast<size_t>(c.portrait - 1)]);
        EXPECT_EQ(shown(portraits, "selectPortrait/inUse"), c.inUse);
        EXPECT_EQ(shown(portraits, "selectPortrait/use"), c.use);
        EXPECT_EQ(shown(portraits, "selectPortrait/unLock"), c.unLock);
        EXPECT_EQ(shown(portraits, "selectPortrait/unLockDisable"), c.unLockDisable);
        const bool priced = c.unLock || c.unLockDisable;
        EXPECT_EQ(shown(portraits, "selectPortrait/coin"), priced);
        if (priced) {
            const auto* price = at(portraits, "selectPortrait/coin/coinNum")->getComponent<engine::Text>();
            EXPECT_EQ(price->text,
                      std::to_string(profile().headList[static_cast<size_t>(c.portrait - 1)].price));
            // color.y is the green channel: 1 in white and low in red, so below 0.5 means the
            // price is drawn in red.
            EXPECT_EQ(price->color.y < 0.5f, c.unLockDisable) << "red when the gold is short, else white";
        }
    }
    // A portrait without a hero of its id keeps the name shown before.
    portraits->ShowPortraitInfo(HeadImageData{9, 50, false, false});
    // The loop ended on portrait 6, so its name is the one that must still stand after the unknown
    // id 9.
    EXPECT_EQ(textAt(portraits, "selectPortrait/headName"), PlayerData::idName.at(6));
}

TEST_F(RecordScreensTest, APortraitIsBoughtOnlyAfterTheDialogAndTheGoldWaitsForTheServer) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    server.answer("/player/buyHeadImage", kDone);
    // headList[2] is portrait 3, not owned and priced at 400, which the profile's 1000 gold
    // covers. That makes unLock the button on show.
    portraits->ShowPortraitInfo(profile().headList[2]);

    // The press only opens the question. Nothing may reach the server until the dialog is
    // confirmed.
    press(portraits, "selectPortrait/unLock");
    ASSERT_NE(selectDialog(), nullptr);
    EXPECT_EQ(selectDialog()->find("bg/content")->getComponent<engine::Text>()->text,
              "是否花费400金币解锁此头像");
    selectDialog()->find("bg/cancel")->getComponent<engine::Button>()->click();
    // Waiting before the check gives a request sent by mistake the time to be recorded.
    ASSERT_TRUE(idle());
    EXPECT_FALSE(called("buyHeadImage")) << "cancelling buys nothing";

    press(portraits, "selectPortrait/unLock");
    // Looked up afresh, because the cancelled dialog is gone or going and this press opened
    // another.
    engine::Entity* dialog = selectDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->find("bg/confirm")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(called("buyHeadImage uid=10001&headImageId=3"));
    // kDone carries no list, so the client itself marks the portrait as owned. The button and the
    // coloured picture below follow from that.
    EXPECT_TRUE(profile().headList[2].isGet);
    EXPECT_EQ(portraits->curHead->id, 3) << "the selection stays";
    EXPECT_TRUE(shown(portraits, "selectPortrait/use"));
    EXPECT_EQ(spriteOf(row(portraits, kPortraitRows, "3")), "Sprite2D/HeadImage_Spr/3");
    // The gold stays at 1000 and is not lowered to 600. The client does not subtract the price
    // itself; the amount is the server's to report.
    EXPECT_EQ(profile().money, 1000);
    EXPECT_EQ(textAt(main(), "coinImage/coin"), "1000");
}

TEST_F(RecordScreensTest, UsingAPortraitRedrawsTheMainScreenAndThePortraitScreen) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    server.answer("/player/useHeadImage", kDone);
    // headList[0] is portrait 1: owned but not in use, so the use button is on show.
    portraits->ShowPortraitInfo(profile().headList[0]);
    press(portraits, "selectPortrait/use");
    ASSERT_TRUE(idle());
    EXPECT_TRUE(called("useHeadImage uid=10001&headImageId=1"));
    // The reply names no portrait, so the new id comes from the request. Both the main screen's
    // picture and the open screen's state have to follow it.
    EXPECT_EQ(profile().headImageId, 1);
    EXPECT_EQ(main()->portrait.get()->sprite, "Sprite2D/HeadImage_Spr/1");
    EXPECT_TRUE(shown(portraits, "selectPortrait/inUse"));
    EXPECT_FALSE(shown(portraits, "selectPortrait/use"));
}

// Separates two cases that start with the same press: with the screen open it is reused and keeps
// the selection, after closing it a new one is built and selects from the profile.
TEST_F(RecordScreensTest, ASecondPortraitReplyRedrawsTheOpenScreenKeepingItsSelection) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    // Portrait 5 is selected but not in use, so keeping the selection can be told from falling
    // back to portrait 2.
    portraits->ShowPortraitInfo(profile().headList[4]);
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    EXPECT_EQ(ctrl().portraitUI.get(), portraits);
    EXPECT_EQ(portraits->curHead->id, 5);
    // Six rows and not twelve: the second reply replaces the rows and does not add to them.
    EXPECT_EQ(at(portraits, kPortraitRows)->childCount(), 6u);
    press(portraits, "mask");
    // The frame lets the closing finish. After it the controller's handle reads as null, which is
    // what makes the next press open a new screen.
    frames(1);
    EXPECT_EQ(ctrl().portraitUI.get(), nullptr);
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    ASSERT_NE(ctrl().portraitUI.get(), nullptr);
    EXPECT_EQ(ctrl().portraitUI.get()->curHead->id, 2) << "a new screen starts on the portrait in use";
}

TEST_F(RecordScreensTest, ARefusedOrLostPortraitRequestChangesNothingAndSaysWhy) {
    SelectPortraitUI* portraits = openPortraits(2);
    ASSERT_NE(portraits, nullptr);
    struct Case {
        const char* reply;
        const char* text;
    };
    // The two ways a request can fail: the server answers with an error code, which picks the
    // text, or it hangs up without an answer, which gives the general message.
    for (const Case& c : {Case{R"({"code":1,"msg":"no","data":{"errCode":3001}})", "金币不足"},
                          Case{MenuServer::kHangUp, kMenuNoReply}}) {
        SCOPED_TRACE(c.reply);
        server.answer("/player/buyHeadImage", c.reply);
        server.answer("/player/useHeadImage", c.reply);
        // Sent without the dialog. Portrait 4 costs 600 and the profile holds 1000, so the refusal
        // can only come from the reply.
        ctrl().SendBuyPortrait(profile().headList[3]);
        ASSERT_TRUE(idle());
        frames(1);
        EXPECT_EQ(dialogText(), c.text);
        // Portrait 1 is owned while 2 is in use. Had the client switched before the reply,
        // headImageId would now be 1.
        ctrl().SendUsePortrait(profile().headList[0]);
        ASSERT_TRUE(idle());
        frames(1);
        EXPECT_EQ(dialogText(), c.text);
        EXPECT_FALSE(profile().headList[3].isGet);
        EXPECT_EQ(profile().headImageId, 2);
        EXPECT_EQ(portraits->curHead->id, 2);
        EXPECT_TRUE(shown(portraits, "selectPortrait/inUse"));
    }
    // A refused list opens nothing new and keeps the profile's list.
    press(portraits, "mask");
    frames(1);
    server.answer("/player/headImage", R"({"code":1,"msg":"no","data":{"errCode":2001}})");
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    EXPECT_EQ(ctrl().portraitUI.get(), nullptr);
    // The six entries come from the first, successful reply; the refused one must not empty the
    // list.
    EXPECT_EQ(profile().headList.size(), 6u);
    EXPECT_EQ(dialogText(), NetworkFunc::ParserErrorCode(2001));
}

TEST_F(RecordScreensTest, CollectionEntriesNumberOnAcrossWeaponsPassivesAndPickups) {
    const DbManager& db = DbManager::Instance();
    // Entries are numbered in one run over the three tables: weapons from 0, then passives, then
    // pickups. With 3 weapons and 4 passives, the first passive would be 3 and the first pickup 7.
    const int firstPassive = static_cast<int>(db.abilityDB.size());
    const int firstPickup = firstPassive + static_cast<int>(db.passiveDB.size());
    // One id is collected in each group: the first weapon, the second passive and the first
    // pickup. Taking a different position in the passives shows up a group that starts at the
    // wrong number.
    server.answer("/player/collection", "{\"code\":0,\"msg\":\"\",\"data\":{\"abilityIds\":[" +
                                            std::to_string(db.abilityDB[0].id) + "],\"passiveIds\":[" +
                                            std::to_string(db.passiveDB[1].id) + "],\"propIds\":[" +
                                            std::to_string(db.propDB[0].id) + "]}}");
    press(main(), "btns/collection");
    ASSERT_NE(ctrl().collectionUI.get(), nullptr) << "the screen opens before its reply";
    ASSERT_TRUE(idle());
    CollectionUI* collection = ctrl().collectionUI.get();
    ASSERT_NE(collection, nullptr);
    constexpr const char* kRows = "list/Viewport/Content";
    EXPECT_EQ(at(collection, kRows)->childCount(),
              db.abilityDB.size() + db.passiveDB.size() + db.propDB.size());
    // The first pickup and the first passive are checked by picture, since each group draws from
    // its own sprite folder. A wrong offset would show the neighbouring group's picture.
    engine::Entity* pickup = row(collection, kRows, std::to_string(firstPickup));
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(spriteOf(pickup, "itemFrame/itemImage"),
              "Sprite2D/Prop_Spr/prop" + std::to_string(db.propDB[0].id));
    EXPECT_EQ(spriteOf(row(collection, kRows, std::to_string(firstPassive)), "itemFrame/itemImage"),
              "Sprite2D/Ability_Spr/smallSpr/abilities" + std::to_string(db.passiveDB[0].id));
    struct Case {
        int number;
        bool had;
        std::string name, desc;
    };
    // Each group has one entry that is collected and one that is not, on both sides of the group
    // borders. Pickups describe themselves with introduce, the other two groups with the text of
    // level 1.
    for (const Case& c : {Case{0, true, db.abilityDB[0].name, db.abilityDB[0].lv1}, Case{1, false, "", ""},
                          Case{firstPassive, false, "", ""},
                          Case{firstPassive + 1, true, db.passiveDB[1].name, db.passiveDB[1].lv1},
                          Case{firstPickup, true, db.propDB[0].name, db.propDB[0].introduce},
                          Case{firstPickup + 1, false, "", ""}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(shownUnder(row(collection, kRows, std::to_string(c.number)), "empty"), !c.had);
        // An entry not yet collected can be tapped too. It becomes the checked one, but its name
        // and description stay blank and the large frame is hidden.
        row(collection, kRows, std::to_string(c.number))->getComponent<engine::Button>()->click();
        EXPECT_EQ(collection->checkId, c.number);
        EXPECT_EQ(textAt(collection, "name"), c.name);
        EXPECT_EQ(textAt(collection, "desc"), c.desc);
        EXPECT_EQ(shown(collection, "weaponFrame"), c.had);
        if (c.had) {
            EXPECT_EQ(spriteOf(at(collection, "weaponFrame/weapon")),
                      spriteOf(row(collection, kRows, std::to_string(c.number)), "itemFrame/itemImage"));
        }
    }
}

TEST_F(RecordScreensTest, AchievementsMarkWhatIsReachedAndShowTheSelectedReward) {
    const std::vector<AchClass>& table = DbManager::Instance().achDB;
    // Row 4 is selected further down, so the table needs at least five entries.
    ASSERT_GE(table.size(), 5u);
    // Entries 0 and 2 are reached and 1 is left out, so marking the first two rows instead of
    // matching the ids would fail.
    server.answer("/player/achievement", "{\"code\":0,\"msg\":\"\",\"data\":{\"achievementIds\":[" +
                                             std::to_string(table[0].id) + "," + std::to_string(table[2].id) +
                                             "]}}");
    press(main(), "btns/achievement");
    ASSERT_TRUE(idle());
    AchievementUI* achievements = ctrl().achievementUI.get();
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(profile().achList, (std::vector<int>{table[0].id, table[2].id}));
    constexpr const char* kRows = "achievement/list/Viewport/Content";
    ASSERT_EQ(at(achievements, kRows)->childCount(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        engine::Entity* r = row(achievements, kRows, std::to_string(table[i].id));
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(shownUnder(r, "state/reach"), i == 0 || i == 2) << i;
        // The first achievement is selected when the screen opens, and that is why its gift is the
        // one shown before any tap.
        EXPECT_EQ(shownUnder(r, "selectState"), i == 0) << i;
        EXPECT_EQ(r->find("desc")->getComponent<engine::Text>()->text, table[i].looc);
        EXPECT_EQ(spriteOf(r, "image"), "Sprite2D/achImage_Spr/" + table[i].pic);
    }
    EXPECT_EQ(textAt(achievements, "desc"), table[0].gift);
    row(achievements, kRows, std::to_string(table[4].id))->getComponent<engine::Button>()->click();
    // checkId holds the position in the table, while the rows are named by achievement id.
    EXPECT_EQ(achievements->checkId, 4);
    EXPECT_EQ(textAt(achievements, "desc"), table[4].gift);
    EXPECT_EQ(spriteOf(at(achievements, "use/Image")), "Sprite2D/achImage_Spr/" + table[4].pic);
    EXPECT_FALSE(shownUnder(row(achievements, kRows, std::to_string(table[0].id)), "selectState"));
    EXPECT_TRUE(shownUnder(row(achievements, kRows, std::to_string(table[4].id)), "selectState"));
}

TEST_F(RecordScreensTest, ARefusedListLeavesTheScreenEmptyAndTheProfileAsItWas) {
    // A list that is not empty to begin with, so that a refusal which cleared it would be noticed.
    profile().SetAchList({1});
    server.answer("/player/achievement", R"({"code":1,"msg":"no","data":{"errCode":2001}})");
    server.answer("/player/collection", MenuServer::kHangUp);
    press(main(), "btns/achievement");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(dialogText(), NetworkFunc::ParserErrorCode(2001));
    EXPECT_EQ(profile().achList, std::vector<int>{1});
    // The screen is there even though its list was refused. It has no rows, and the message tells
    // the player why.
    ASSERT_NE(ctrl().achievementUI.get(), nullptr);
    EXPECT_EQ(at(ctrl().achievementUI.get(), "achievement/list/Viewport/Content")->childCount(), 0u);
    press(main(), "btns/collection");
    ASSERT_TRUE(idle());
    frames(1);
    EXPECT_EQ(dialogText(), kMenuNoReply);
    EXPECT_EQ(at(ctrl().collectionUI.get(), "list/Viewport/Content")->childCount(), 0u);
}

TEST_F(RecordScreensTest, TheRankingOpensWithItsReplyAndFramesEveryRankAfterTheThirdAlike) {
    server.answer("/ranking/moneyRankingList",
                  R"({"code":0,"msg":"","data":{"moneyRankingList":[)"
                  R"({"userId":"7","nickname":"一号","headImageId":3,"money":9000},)"
                  R"({"userId":"10001","nickname":"阿斩","headImageId":1,"money":5000},)"
                  R"({"userId":"8","nickname":"三号","headImageId":2,"money":4000},)"
                  R"({"userId":"9","nickname":"四号","headImageId":0,"money":300},)"
                  R"({"userId":"11","nickname":"五号","headImageId":6,"money":20}]}})");
    // A lambda and not a stored pointer, because the screen is absent, open and closed again in
    // the course of the test.
    auto ranking = [] { return UIManager::Instance().UIRoot()->find("RankListUI"); };
    press(main(), "btns/rankList");
    EXPECT_EQ(ranking(), nullptr) << "nothing opens before the reply";
    ASSERT_TRUE(idle());
    engine::Entity* screen = ranking();
    ASSERT_NE(screen, nullptr);
    engine::Entity* rows = screen->find("rankList/Viewport/Content");
    ASSERT_EQ(rows->childCount(), 5u);
    // The fourth and fifth lines share frame 4. This array hides the fixture's frames(), which is
    // why the calls further down are written this->frames(1).
    const char* frames[] = {"1", "2", "3", "4", "4"};
    for (int r = 1; r <= 5; ++r) {
        engine::Entity* line = rows->find(std::to_string(r));
        ASSERT_NE(line, nullptr) << r;
        EXPECT_EQ(spriteOf(line), std::string("Sprite2D/RankFrame_Spr/rankframe") + frames[r - 1]) << r;
        EXPECT_EQ(line->find("rankNum")->getComponent<engine::Text>()->text, std::to_string(r));
    }
    engine::Entity* second = rows->find("2");
    EXPECT_EQ(second->find("name")->getComponent<engine::Text>()->text, "阿斩");
    EXPECT_EQ(second->find("score")->getComponent<engine::Text>()->text, "5000");
    EXPECT_EQ(spriteOf(second, "headFrame/head"), "Sprite2D/PartnerHead_Spr/tx1");
    // color.z is the blue channel: 1 in white and low in gold. The second line carries user id
    // 10001, the player's own; the first line is checked for plain white.
    EXPECT_LT(second->find("name")->getComponent<engine::Text>()->color.z, 0.5f)
        << "the player's own, in gold";
    EXPECT_EQ(rows->find("1")->find("name")->getComponent<engine::Text>()->color.z, 1.f);
    EXPECT_EQ(spriteOf(rows->find("4"), "headFrame/head"), "") << "no picture for portrait 0: left empty";

    // A refused ranking opens no screen and says why.
    screen->find("mask")->getComponent<engine::Button>()->click();
    // The old screen has to be gone before the refused request, or ranking() would find it and the
    // check for null would fail.
    this->frames(1);
    server.answer("/ranking/moneyRankingList", R"({"code":1,"msg":"no","data":{"errCode":2001}})");
    press(main(), "btns/rankList");
    ASSERT_TRUE(idle());
    this->frames(1);
    EXPECT_EQ(ranking(), nullptr);
    EXPECT_EQ(dialogText(), NetworkFunc::ParserErrorCode(2001));
}

TEST_F(RecordScreensTest, KeysAndTheStickScrollALongRanking) {
    std::string entries;
    // Builds thirty entries with gold falling from 1000 to 971, enough to make the list taller
    // than its viewport.
    for (int r = 0; r < 30; ++r)
        entries += std::string(r > 0 ? "," : "") + R"({"userId":")" + std::to_string(r) +
                   R"(","nickname":"玩家","headImageId":1,"money":)" + std::to_string(1000 - r) + "}";
    server.answer("/ranking/moneyRankingList",
                  R"({"code":0,"msg":"","data":{"moneyRankingList":[)" + entries + "]}}");
    press(main(), "btns/rankList");
    ASSERT_TRUE(idle());
    engine::Entity* screen = UIManager::Instance().UIRoot()->find("RankListUI");
    ASSERT_NE(screen, nullptr);
    auto* list = screen->find("rankList/Viewport")->getComponent<engine::ScrollRect>();
    app.input().setScreenSize({1920.f, 1080.f});
    // The layout has to run before range() says how far the list can scroll.
    frames(2);
    ASSERT_GT(list->range().y, 0.f) << "thirty rows overflow the list";
    // Down and up go into separate frames, so that two calls in a row count as two presses.
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    key(engine::Key::Down);
    key(engine::Key::Down);
    EXPECT_FLOAT_EQ(list->offset().y, 2 * RankListUI::kKeyStep);
    key(engine::Key::Up);
    EXPECT_FLOAT_EQ(list->offset().y, RankListUI::kKeyStep);
    // A y of -1 pushes the stick down. Holding it this long goes well past the end of the list, so
    // that the limit is what stops it.
    for (int i = 0; i < 300; ++i)  // five seconds held
        frame([](engine::Input& in) { in.setSticks({0.f, -1.f}, {}); });
    // The stick is centred again so that it does not go on scrolling during the frames that
    // follow.
    frame([](engine::Input& in) { in.setSticks({}, {}); });
    frames(1);
    EXPECT_FLOAT_EQ(list->offset().y, list->range().y) << "held down to the end, and no further";
    key(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(UIManager::Instance().UIRoot()->find("RankListUI"), nullptr) << "back closes it";
}

class SettingsScreenTest : public RecordScreensTest {
protected:
    // GameSettings is shared by the whole process, so every setting a test here changes has to be
    // put back. A new setting needs its default added to this list.
    void TearDown() override {
        // The settings outlive a test in this process: back to the defaults for the next one.
        GameSettings::setMusicVolume(GameSettings::kDefaultVolume);
        GameSettings::setSoundVolume(GameSettings::kDefaultVolume);
        GameSettings::setFullscreen(false);
        GameSettings::setScreenShake(true);
        GameSettings::setHitFlash(true);
        RecordScreensTest::TearDown();
    }
    // There is no idle() here: the screen opens within the press and needs no reply. Null when it
    // did not open.
    SettingUI* openSettings() {
        press(main(), "setting");
        engine::Entity* e = UIManager::Instance().UIRoot()->find("SettingUI");
        return e != nullptr ? e->getComponent<SettingUI>() : nullptr;
    }
};

TEST_F(SettingsScreenTest, EveryPressIsKeptAndAppliedAtOnce) {
    SettingUI* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    engine::SettingsStore& store = engine::SettingsStore::shared();
    EXPECT_EQ(textAt(settings, "panel/music/value"), "80");
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().musicVolume(), 0.8f) << "applied at start-up";

    // One step is 10 percent, so 80 becomes 70. The label and the store hold the percentage, the
    // channel and the bar the fraction 0.7.
    press(settings, "panel/music/minus");
    EXPECT_EQ(textAt(settings, "panel/music/value"), "70");
    EXPECT_EQ(store.getInt("musicVolume"), 70);
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(at(settings, "panel/music/bar/fill")->getComponent<engine::Image>()->fillAmount, 0.7f);

    // Two steps take 80 to 90 and then to 100, where the plus button switches itself off.
    press(settings, "panel/sound/plus");
    press(settings, "panel/sound/plus");
    EXPECT_EQ(textAt(settings, "panel/sound/value"), "100");
    EXPECT_FALSE(buttonAt(settings, "panel/sound/plus")->interactable) << "at the top";
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().soundVolume(), 1.f);
    // Set past the button, which could not go above 100 by itself: the setter keeps the limit too.
    GameSettings::setSoundVolume(250);
    EXPECT_EQ(GameSettings::soundVolume(), 100) << "clamped";

    // The name of the row on the screen and the key in the store are kept apart, because they
    // differ: "shake" is stored as screenShake and "flash" as hitFlash.
    struct Switch {
        const char* row;
        const char* key;
        bool (*value)();
    };
    for (const Switch& s : {Switch{"fullscreen", "fullscreen", &GameSettings::fullscreen},
                            Switch{"shake", "screenShake", &GameSettings::screenShake},
                            Switch{"flash", "hitFlash", &GameSettings::hitFlash}}) {
        SCOPED_TRACE(s.row);
        const bool before = s.value();
        press(settings, std::string("panel/") + s.row + "/toggle");
        EXPECT_EQ(s.value(), !before);
        // The fallback of -1 matches neither state, so a key that was never written fails the
        // check instead of passing as off.
        EXPECT_EQ(store.getInt(s.key, -1), before ? 0 : 1);
        // The label shows the new state: a switch that was on before the press now reads "关".
        EXPECT_EQ(textAt(settings, std::string("panel/") + s.row + "/toggle/Text"), before ? "关" : "开");
    }
    EXPECT_TRUE(engine::Display::active().fullscreen());

    // Closed and opened again, and read back at the next start: what was chosen stays.
    press(settings, "mask");
    frames(1);
    // The display and the channel are changed behind the settings' back. Only Apply() reading the
    // kept values again can bring back fullscreen and 0.7.
    engine::Display::active().setFullscreen(false);
    engine::AudioChannel::active().setMusicVolume(1.f);
    GameSettings::Apply();
    EXPECT_TRUE(engine::Display::active().fullscreen());
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().musicVolume(), 0.7f);
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(textAt(settings, "panel/music/value"), "70");
    // Shake and flash are on by default, so the single press on each above left them off.
    EXPECT_EQ(textAt(settings, "panel/shake/toggle/Text"), "关");
    EXPECT_EQ(textAt(settings, "panel/flash/toggle/Text"), "关");
}

TEST_F(SettingsScreenTest, KeysMoveAlongTheSettingsPressThemAndGoBack) {
    SettingUI* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    auto key = [this](engine::Key k) {
        frame([k](engine::Input& in) { in.keyDown(k); });
        frame([k](engine::Input& in) { in.keyUp(k); });
    };
    frames(1);
    key(engine::Key::Enter);  // the focus starts on the music's minus
    EXPECT_EQ(GameSettings::musicVolume(), GameSettings::kDefaultVolume - GameSettings::kVolumeStep);
    // Of the two presses of Down, this one leaves the focus where it is and the next moves it, so
    // Enter lands on the sound's minus and not a row further.
    key(engine::Key::Down);  // the first step shows the focus
    key(engine::Key::Down);
    key(engine::Key::Enter);
    EXPECT_EQ(GameSettings::soundVolume(), GameSettings::kDefaultVolume - GameSettings::kVolumeStep)
        << "down from the music's minus is the sound's";
    key(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(UIManager::Instance().UIRoot()->find("SettingUI"), nullptr);
}

// The loudness belongs to the settings and not to one channel, so it has to survive a change of
// channel in either direction.
TEST_F(SettingsScreenTest, AnInstalledChannelTakesOverTheChosenLoudness) {
    GameSettings::setMusicVolume(30);
    // The volume was chosen before this channel existed, so 0.3 can only have been handed over
    // when it was installed.
    engine::AudioChannel::setActive(std::make_unique<engine::NullAudioChannel>());
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().musicVolume(), 0.3f);
    // Passing null takes the test's channel out again. active() still gives a usable channel
    // afterwards, and that one has the chosen volume too.
    engine::AudioChannel::setActive(nullptr);
    EXPECT_FLOAT_EQ(engine::AudioChannel::active().musicVolume(), 0.3f);
}

}  // namespace
}  // namespace game::testing
