// The menu screens as the player sees them, on a desktop's 1920x1080 and a phone's 2340x1080: drawn
// by SDL's software renderer with the generated pictures and the CJK font, saved beside the test data
// to be looked at.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "game/ui/menu/AchievementUI.h"
#include "game/ui/menu/CollectionUI.h"
#include "game/ui/menu/LoginCtrl.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MailCtrl.h"
#include "game/ui/menu/MailUI.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "game/ui/menu/SelectPortraitUI.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

struct ScreenSize {
    int width;
    int height;
};

// Ten heroes in three states: 1 is owned, 2 to 6 are open but not bought, 7 to 10 are not open.
constexpr const char* kRoles =
    R"({"code":0,"msg":"","data":{"roleList":[{"id":1,"isOpen":true,"isBuy":true},)"
    R"({"id":2,"isOpen":true,"isBuy":false},{"id":3,"isOpen":true,"isBuy":false},)"
    R"({"id":4,"isOpen":true,"isBuy":false},{"id":5,"isOpen":true,"isBuy":false},)"
    R"({"id":6,"isOpen":true,"isBuy":false},{"id":7,"isOpen":false,"isBuy":false},)"
    R"({"id":8,"isOpen":false,"isBuy":false},{"id":9,"isOpen":false,"isBuy":false},)"
    R"({"id":10,"isOpen":false,"isBuy":false}]}})";

class MenuDrawTest : public MenuTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        // Checked before the base SetUp, so a machine without the renderer or a CJK font stops
        // here with the reason, instead of failing later on missing pixels.
        ASSERT_TRUE(picture.ready()) << SDL_GetError();
        ASSERT_FALSE(picture.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        app.input().setScreenSize({static_cast<float>(width()), static_cast<float>(height())});
        MenuTest::SetUp();
        // The logo closes itself after three seconds; its frames are not looked at, and drawing
        // each of them in software would take most of the test's time.
        app.renderer().setDrawing(false);
        const bool logoClosed =
            app.runUntil([] { return UIManager::Instance().UIRoot()->find("Logo") == nullptr; }, 400);
        // Drawing goes back on before the assert, so it is restored whichever way the wait ended.
        // The logo has to be gone first, or it could still be in the first picture.
        app.renderer().setDrawing(true);
        ASSERT_TRUE(logoClosed);
    }
    std::vector<std::filesystem::path> contentRoots() const override {
        return {HORDE_CONTENT_DIR, HORDE_GENERATED_DIR};
    }
    int width() const { return GetParam().width; }
    int height() const { return GetParam().height; }
    // Draws a frame and saves it as NAME_WxH.png.
    void shoot(const std::string& name) {
        frames(2);
        // An assert in a helper only leaves the helper: if the file cannot be saved, the calling
        // test is marked as failed but goes on to its next step.
        ASSERT_TRUE(picture.saveSized(::testing_support::testDataDir(), name));
        EXPECT_EQ(picture.missingPixels(), 0) << name << ": a picture or a character is missing";
    }

    engine::testing::SoftwareScreen picture{GetParam().width, GetParam().height};
};

TEST_P(MenuDrawTest, TheMainScreen) {
    shoot("MainUI_Test");
}

TEST_P(MenuDrawTest, TheHeroScreen) {
    profile().SetMoney(1000);
    server.answer("/player/role", kRoles);
    press(main(), "btns/start");
    ASSERT_TRUE(idle());
    SelectHeroUI* heroes = ctrl().selectHeroUI.get();
    ASSERT_NE(heroes, nullptr);
    shoot("SelectHeroUI_owned");
    // Both heroes shown from here on, 2 and 4, are open but unbought in kRoles, so the pictures
    // differ by gold and by the video timer, not by ownership.
    heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(2));
    shoot("SelectHeroUI_for_sale");
    heroes->ShowHeroInfo(*DbManager::Instance().getHeroDataById(4));
    GameEntry::Instance->StartAdTimer();
    shoot("SelectHeroUI_short_of_gold_video_cooling");
}

TEST_P(MenuDrawTest, TheMapScreen) {
    server.answer("/player/map", R"({"code":0,"msg":"","data":{"mapIds":[1,2]}})");
    ctrl().SelectHeroConfirm(1);
    ASSERT_TRUE(idle());
    SelectLevelUI* maps = ctrl().selectLevelUI.get();
    ASSERT_NE(maps, nullptr);
    shoot("SelectLevelUI");
    // The reply opens maps 1 and 2 only; index 2, counted from 0, is the third map and not among
    // them.
    maps->ShowLevelInfo(DbManager::Instance().mapDB[2]);
    shoot("SelectLevelUI_locked");
}

TEST_P(MenuDrawTest, TheTalentScreen) {
    server.answer("/player/talent",
                  R"({"code":0,"msg":"","data":{"talentList":[{"id":1,"level":2},{"id":3,"level":5}]}})");
    press(main(), "btns/selecItem");
    ASSERT_TRUE(idle());
    SelectItemUI* talents = ctrl().selectItemUI.get();
    ASSERT_NE(talents, nullptr);
    shoot("SelectItemUI");
    // Entries are counted from 0, so 2 is the third talent, the one the reply puts at level 5.
    talents->checkCab(2);
    shoot("SelectItemUI_top_level");
}

TEST_P(MenuDrawTest, TheMailScreen) {
    // The dates are offsets from the real clock at the moment of the run: 6.6 days ahead is 6 days
    // and 14.4 hours, and -1.3 is a mail that expired 1 day and 7.2 hours ago.
    const double now = static_cast<double>(std::time(nullptr));
    auto mail = [now](const char* id, const char* title, bool isGet, double daysLeft, int gold) {
        nlohmann::json rewards = nlohmann::json::array();
        if (gold > 0) rewards.push_back({{"type", 1}, {"subType", 1}, {"num", gold}});
        return nlohmann::json{{"id", id},
                              {"title", title},
                              {"content", ""},
                              {"isGet", isGet},
                              {"createAt", now - 2 * 86400.0},
                              {"expireTime", now + daysLeft * 86400.0},
                              {"rewards", rewards}};
    };
    // One row for each look: untaken, taken, expired but untaken, and without a reward.
    const nlohmann::json list = {
        mail("4", "新版本上线，送你开荒金币", false, 6.6, 300), mail("3", "维护补偿", true, 2.2, 100),
        mail("2", "周末活动奖励", false, -1.3, 50), mail("1", "欢迎来到荒原", false, 29.5, 0)};
    server.answer("/mail/mailList",
                  nlohmann::json{{"code", 0}, {"msg", ""}, {"data", {{"mailList", list}}}}.dump());
    press(main(), "btns/mail");
    ASSERT_TRUE(idle());
    ASSERT_NE(MailCtrl::Instance().mailUI.get(), nullptr);
    shoot("MailUI");
    // 350 is the 300 of mail 4 and the 50 of mail 2, expired or not; the 100 of mail 3 was taken
    // before.
    server.answer("/mail/getAllReward",
                  R"({"code":0,"msg":"","data":{"reward":[{"type":1,"subType":1,"num":350}]}})");
    press(MailCtrl::Instance().mailUI.get(), "bottom/allGet");
    ASSERT_TRUE(idle());
    shoot("MailUI_all_taken");
    server.answer("/mail/delAllMail", R"({"code":0,"msg":"","data":{"reward":""}})");
    press(MailCtrl::Instance().mailUI.get(), "bottom/allDelect");
    ASSERT_TRUE(idle());
    shoot("MailUI_empty");
}

TEST_P(MenuDrawTest, ARefusedPurchaseSaysWhy) {
    server.answer("/player/role", kRoles);
    server.answer("/player/buyRole", R"({"code":1,"msg":"no","data":{"errCode":3001}})");
    press(main(), "btns/start");
    ASSERT_TRUE(idle());
    ctrl().SendBuyHero(2);
    ASSERT_TRUE(idle());
    shoot("refusal_dialog");
}

TEST_P(MenuDrawTest, ThePortraitScreen) {
    profile().SetHeadImageId(2);
    server.answer(
        "/player/headImage",
        R"({"code":0,"msg":"","data":{"headImageList":[{"id":1,"price":0,"isGet":true,"isUse":false},)"
        R"({"id":2,"price":200,"isGet":true,"isUse":true},{"id":3,"price":400,"isGet":false,"isUse":false},)"
        R"({"id":4,"price":600,"isGet":false,"isUse":false},{"id":5,"price":800,"isGet":false,"isUse":false},)"
        R"({"id":6,"price":1000,"isGet":false,"isUse":false}]}})");
    press(main(), "portraitFrame");
    ASSERT_TRUE(idle());
    SelectPortraitUI* portraits = ctrl().portraitUI.get();
    ASSERT_NE(portraits, nullptr);
    shoot("SelectPortraitUI_in_use");
    // headList is indexed from 0 in the reply's order: [0] is portrait 1, owned but not in use,
    // [2] is portrait 3 at 400, and [5] is portrait 6 at 1000.
    portraits->ShowPortraitInfo(profile().headList[0]);
    shoot("SelectPortraitUI_owned");
    portraits->ShowPortraitInfo(profile().headList[2]);
    shoot("SelectPortraitUI_for_sale");
    press(portraits, "selectPortrait/unLock");
    shoot("SelectPortraitUI_confirm_purchase");
    engine::Entity* dialog = UIManager::Instance().UIRoot()->find("TipsUI_Select");
    ASSERT_NE(dialog, nullptr);
    // Cancelled so that nothing is bought and the dialog does not cover the last picture.
    dialog->find("bg/cancel")->getComponent<engine::Button>()->click();
    // One short of the 1000 that portrait 6 costs, the nearest amount that is not enough.
    profile().SetMoney(999);
    portraits->ShowPortraitInfo(profile().headList[5]);
    shoot("SelectPortraitUI_short_of_gold");
}

TEST_P(MenuDrawTest, TheCollectionScreen) {
    server.answer("/player/collection",
                  R"({"code":0,"msg":"","data":{"abilityIds":[1,3,5,7,9,11,15],"passiveIds":[1,2,3],)"
                  R"("propIds":[1,2,3,6]}})");
    press(main(), "btns/collection");
    ASSERT_TRUE(idle());
    CollectionUI* collection = ctrl().collectionUI.get();
    ASSERT_NE(collection, nullptr);
    shoot("CollectionUI");
    // Abilities come first, then passives, then pickups, all counted from 0, so the sum of the
    // first two sizes is the index of the first pickup: with 10 and 5 of them it would be 15.
    collection->checkCab(
        static_cast<int>(DbManager::Instance().abilityDB.size() + DbManager::Instance().passiveDB.size()));
    shoot("CollectionUI_pickup");
    // The second ability; the reply's abilityIds skip 2, so it is drawn as not collected.
    collection->checkCab(1);
    shoot("CollectionUI_not_collected");
}

TEST_P(MenuDrawTest, TheAchievementScreen) {
    server.answer("/player/achievement", R"({"code":0,"msg":"","data":{"achievementIds":[1,2,4]}})");
    press(main(), "btns/achievement");
    ASSERT_TRUE(idle());
    AchievementUI* achievements = ctrl().achievementUI.get();
    ASSERT_NE(achievements, nullptr);
    shoot("AchievementUI");
    achievements->checkCab(7);
    shoot("AchievementUI_selected");
}

TEST_P(MenuDrawTest, TheRankingScreen) {
    std::string entries;
    const char* names[] = {"荒原霸主", "阿斩", "夜行者", "风暴之子", "铁壁", "小葵", "雷蒙", "无名"};
    // Whole-number division gives falling sums, 90000, 45000, 30000 and so on down to 11250, so
    // the entries are already in ranking order. r % 7 runs through portraits 0 to 6 and comes back
    // to 0 for the last entry.
    for (int r = 0; r < 8; ++r) {
        if (r > 0) entries += ",";
        // The second entry carries 10001, the uid NamelessDrawTest logs in with; the others get 20
        // + r, from 20 to 27, and cannot clash with it.
        entries += R"({"userId":")" + std::to_string(r == 1 ? 10001 : 20 + r) + R"(","nickname":")" +
                   names[r] + R"(","headImageId":)" + std::to_string(r % 7) + R"(,"money":)" +
                   std::to_string(90000 / (r + 1)) + "}";
    }
    server.answer("/ranking/moneyRankingList",
                  R"({"code":0,"msg":"","data":{"moneyRankingList":[)" + entries + "]}}");
    press(main(), "btns/rankList");
    ASSERT_TRUE(idle());
    ASSERT_NE(UIManager::Instance().UIRoot()->find("RankListUI"), nullptr);
    shoot("RankListUI");
}

TEST_P(MenuDrawTest, TheSettingsScreen) {
    press(main(), "setting");
    engine::Entity* settings = UIManager::Instance().UIRoot()->find("SettingUI");
    ASSERT_NE(settings, nullptr);
    shoot("SettingUI");
    settings->find("panel/shake/toggle")->getComponent<engine::Button>()->click();
    settings->find("panel/music/minus")->getComponent<engine::Button>()->click();
    shoot("SettingUI_shake_off");
    settings->find("panel/shake/toggle")->getComponent<engine::Button>()->click();
    settings->find("panel/music/plus")->getComponent<engine::Button>()->click();
}

TEST_P(MenuDrawTest, ThePhoneAccountScreen) {
    LoginCtrl::Instance().OnInit();
    LoginUI* login = LoginCtrl::Instance().loginUI.get();
    ASSERT_NE(login, nullptr);
    shoot("LoginUI_login");
    login->account.get()->setText("13800138000");
    login->password.get()->setText("secret-pass");
    server.answer("/openapi/auth/login/tamrin/GameLogin",
                  R"({"code":2022,"msg":"","data":{"errCode":2022}})");
    press(login, "login/login");
    ASSERT_TRUE(idle());
    shoot("LoginUI_login_refused");
    press(login, "login/register");
    shoot("LoginUI_register");
    // Ten digits, one fewer than the number used for the login above, for the picture of a bad
    // number.
    login->registerPanel.phoneNum.get()->setText("1380013800");
    press(login, "register/sendCode");
    shoot("LoginUI_register_bad_number");
    press(login, "register/back");
    press(login, "login/forget");
    login->forgetPanel.phoneNum.get()->setText("13800138000");
    login->forgetPanel.code.get()->setText("123456");
    login->forgetPanel.password.get()->setText("new-password");
    // Differs from the password above in one character, a zero for the letter o, which is enough
    // for the mismatch.
    login->forgetPanel.passwordConfirm.get()->setText("new-passw0rd");
    press(login, "forget/confirm");
    shoot("LoginUI_forget_mismatch");
}

// Same setup, but the login reply has an empty nickname and isSetNickname false, so the nickname
// prompt opens without a press. The answer is set in beforeStart because it has to be there before
// the menu logs in.
class NamelessDrawTest : public MenuDrawTest {
protected:
    void beforeStart() override {
        server.answer("GameLogin",
                      R"({"code":0,"msg":"","data":{"uid":"10001","token":"t0ken","nickname":"","money":0,)"
                      R"("headImageId":0,"isSetNickname":false,"getMoneyNum":0}})");
    }
};

TEST_P(NamelessDrawTest, TheNicknamePrompt) {
    ASSERT_NE(ctrl().makeNameUI.get(), nullptr);
    shoot("MakeNameUI");
    server.answer("/player/setNickname", R"({"code":1,"msg":"no","data":{"errCode":2018}})");
    ctrl().makeNameUI.get()->name.get()->setText("管理员");
    press(ctrl().makeNameUI.get(), "bg/confirm");
    ASSERT_TRUE(idle());
    shoot("MakeNameUI_refused");
}

// Names the runs 1920x1080 and 2340x1080 instead of gtest's default 0 and 1; a name may hold only
// letters, digits and underscores, which this keeps to.
auto sizeName = [](const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
};
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}), sizeName);
// A TEST_P suite is instantiated per fixture class, so NamelessDrawTest needs a line of its own
// although it derives from MenuDrawTest; without it its test would not run.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, NamelessDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}), sizeName);

}  // namespace
}  // namespace game::testing
