// The four panels over a running battle as the player sees them, on a desktop's 1920x1080 and a
// phone's 2340x1080: drawn by SDL's software renderer with the generated pictures and the CJK font.
// The pictures are saved beside the test data to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/UiSystem.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/StatisticsManager.h"
#include "game/frame/UIManager.h"
#include "game/skills/PartnerManager.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/rewardPanel.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/game/ui/battle/PanelFixture.h"
#include "tests/support/TestDataDir.h"

namespace game::testing {
namespace {

// The size serves as the picture's size and as the input's screen size, which must agree for the
// layout to fill the picture.
struct ScreenSize {
    int width;
    int height;
};

// Runs each test once per screen size, with a UiSystem added to the battle so that the panels are
// laid out and drawn into `picture`.
class PanelDrawTest : public PanelTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // The picture and the font are checked before the battle is started, so a machine that lacks
    // either fails with that reason and not with missing pixels later.
    void SetUp() override {
        ASSERT_TRUE(picture.ready()) << SDL_GetError();
        ASSERT_FALSE(picture.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        PanelTest::SetUp();
        app->input().setScreenSize({static_cast<float>(width()), static_cast<float>(height())});
        ui = std::make_unique<engine::UiSystem>(app->input(), app->renderer());
        app->addSystem(ui.get());
        // The menus' screens (the logo, a failed login's dialog) are hidden in a battle.
        if (engine::Entity* menus = UIManager::Instance().UIRoot()) menus->setActive(false);
        // Half a second, 30 frames, lets the battle and its screen get going before a panel is
        // opened over it.
        play(0.5f);
    }
    // The UiSystem was built on the app's input and renderer, so it goes first, while both still
    // exist.
    void TearDown() override {
        ui.reset();
        PanelTest::TearDown();
    }
    // The generated pictures lie in a root of their own beside the content; without it the drawn
    // panels would lack their sprites.
    std::vector<std::filesystem::path> contentRoots() const override {
        return {HORDE_CONTENT_DIR, HORDE_GENERATED_DIR};
    }
    int width() const { return GetParam().width; }
    int height() const { return GetParam().height; }
    // Draws a frame and saves it as NAME_WxH.png.
    void shoot(const std::string& name) {
        // A change made by the test is not in the picture until a frame has been drawn, so one
        // runs before saving.
        frames(1);
        // A failed ASSERT leaves this helper but not the test that called it, so the later
        // pictures are still attempted.
        ASSERT_TRUE(picture.saveSized(::testing_support::testDataDir(), name));
        EXPECT_EQ(picture.missingPixels(), 0) << name << ": a picture or a character is missing";
    }

    // Sized from the parameter when the fixture is constructed, so it is ready before SetUp looks
    // at it.
    engine::testing::SoftwareScreen picture{GetParam().width, GetParam().height};
    std::unique_ptr<engine::UiSystem> ui;
};

TEST_P(PanelDrawTest, TheLevelUpChoice) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    shoot("rewardPanel");
    // After the video, four choices.
    AbilityManager::Instance().setAdState(true);
    // Four fixed rows replace whatever the level-up offered, so this layout does not depend on the
    // roll.
    at("rewardPanel")
        ->getComponent<rewardPanel>()
        ->updateLay({{0, 3, 1, 2}, {1, 9, 1, 1}, {2, 2, 2, 3}, {3, 6, 2, 1}});
    shoot("rewardPanel_four");
}

// One panel, two looks: pressing the box turns the closed state into the open one, so the closed
// picture has to be taken first.
TEST_P(PanelDrawTest, TheTreasureBox) {
    gm->battleUILogic()->showTreasureBox();
    shoot("treasureBoxPanel_closed");
    press("treasureBoxPanel/boxBg/box");
    shoot("treasureBoxPanel_open");
}

// The build is filled in before showPause() opens the panel, with different levels so that a
// mixed-up slot can be seen in the picture.
TEST_P(PanelDrawTest, ThePausePanel) {
    AbilityManager& model = AbilityManager::Instance();
    model.abilityDic.set(3, 4);
    model.abilityDic.set(9, 2);
    model.passiveDic.set(5, 3);
    model.passiveDic.set(2, 1);
    screen->getComponent<BattleUI>()->showPause();
    ASSERT_TRUE(shown("battlePauseUI"));
    shoot("battlePauseUI");
}

// The figures are set before gameOver() opens the panel. The picture check finds missing glyphs
// and sprites; whether the numbers stand in the right place is for the eye.
TEST_P(PanelDrawTest, TheEndPanelsTwoPages) {
    StatisticsManager& s = StatisticsManager::Instance();
    // Id 4 comes twice and the other four ids once, so the page has a repeated prop to show.
    for (int id : {1, 4, 4, 7, 12, 13})
        s.updateProp(id);
    s.addNewAbi(3, 1);
    s.addNewAbi(2, 2);
    s.addNewAbi(5, 2);
    s.wispDic[1].hurtSum = 1234;
    s.wispDic[3].hurtSum = 560;
    PartnerManager::Instance().partnerList = {3, 5};
    gm->gameOver();
    shoot("gameOverPanel_page1");
    press("gameOverPanel/panel1/nextBtn");
    shoot("gameOverPanel_page2");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PanelDrawTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2340, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // A parameter name may hold only letters, digits and underscores,
                             // hence the plain "x": the tests end in /1920x1080 and /2340x1080.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game::testing
