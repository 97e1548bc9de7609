// The menu screens as the player sees them, on a desktop's 1920x1080 and a phone's 2340x1080: drawn
// by SDL's software renderer with the generated pictures and the CJK font, saved beside the test data
// to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/ui/menu/LoginCtrl.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/game/ui/menu/MenuFixture.h"

namespace game::testing {
namespace {

struct ScreenSize {
    int width;
    int height;
};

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
        ASSERT_TRUE(picture.ready()) << SDL_GetError();
        ASSERT_FALSE(picture.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        app.input().setScreenSize({static_cast<float>(width()), static_cast<float>(height())});
        MenuTest::SetUp();
        // The logo closes itself after three seconds; its frames are not looked at, and drawing
        // each of them in software would take most of the test's time.
        app.renderer().setDrawing(false);
        const bool logoClosed =
            app.runUntil([] { return UIManager::Instance().UIRoot()->find("Logo") == nullptr; }, 400);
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
    talents->checkCab(2);
    shoot("SelectItemUI_top_level");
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
    login->registerPanel.phoneNum.get()->setText("1380013800");
    press(login, "register/sendCode");
    shoot("LoginUI_register_bad_number");
    press(login, "register/back");
    press(login, "login/forget");
    login->forgetPanel.phoneNum.get()->setText("13800138000");
    login->forgetPanel.code.get()->setText("123456");
    login->forgetPanel.password.get()->setText("new-password");
    login->forgetPanel.passwordConfirm.get()->setText("new-passw0rd");
    press(login, "forget/confirm");
    shoot("LoginUI_forget_mismatch");
}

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

auto sizeName = [](const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
};
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}), sizeName);
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, NamelessDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}), sizeName);

}  // namespace
}  // namespace game::testing
