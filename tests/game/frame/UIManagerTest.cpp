/*
 * Checks where UIManager places new screens under the UI root and which sorting order they get,
 * then steps the logo screen through its change from logo to advice to closing. The timing tests
 * count frames of a sixtieth of a second, and each frames() call adds to the ones before it.
 */
#include "game/frame/UIManager.h"

#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/frame/TipsUI.h"
#include "game/ui/menu/LogoUI.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

using testing::FrameTest;

int orderOf(engine::Entity* screen) {
    return screen->getComponent<engine::Canvas>()->sortingOrder;
}

class UIManagerTest : public FrameTest {};

TEST_F(UIManagerTest, TheOnlyScreenUnderTheRootGetsOrderOne) {
    engine::Entity* screen = UIManager::Instance().CreateScreen("TipsUI_Text");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent(), uiRoot);
    EXPECT_EQ(orderOf(screen), 1);
}

TEST_F(UIManagerTest, EachScreenStacksOneAboveThePreviousOne) {
    engine::Entity* first = UIManager::Instance().CreateScreen("TipsUI_Text");
    // The raised order separates two rules: one above the previous screen gives 8, while counting
    // the children would give 2.
    first->getComponent<engine::Canvas>()->sortingOrder = 7;
    engine::Entity* second = UIManager::Instance().CreateScreen("TipsUI_Confirm");
    EXPECT_EQ(orderOf(second), 8);
    EXPECT_EQ(uiRoot->child(1), second);  // the newest screen is the last child
}

TEST_F(UIManagerTest, AScreenAfterTheLogoGetsTheChildCountNotOneThousandAndOne) {
    engine::Entity* logo = UIManager::Instance().CreateScreen("Logo");
    frames(1);  // the logo lifts itself when it starts
    ASSERT_EQ(orderOf(logo), 1000);
    engine::Entity* next = UIManager::Instance().CreateScreen("TipsUI_Text");
    // One above the logo would be 1001. The expected 2 is the number of children, the logo and the
    // new screen.
    EXPECT_EQ(orderOf(next), 2);
}

TEST_F(UIManagerTest, AMissingTemplateCreatesNothing) {
    EXPECT_EQ(UIManager::Instance().Create<TipsUI_Text>("NoSuchScreen"), nullptr);
    EXPECT_EQ(uiRoot->childCount(), 0u);
}

TEST_F(UIManagerTest, TheRootIsFoundAgainAfterTheSceneReplacedIt) {
    UIManager::Instance().CreateScreen("TipsUI_Text");
    // A frame passes before the new root is made, so the old one is gone by then. From here uiRoot
    // refers to the destroyed entity, which is why the check compares with newRoot.
    uiRoot->destroy();
    frames(1);
    engine::Entity* newRoot = world().createEntity("UIRoot");
    engine::Entity* screen = UIManager::Instance().CreateScreen("TipsUI_Text");
    EXPECT_EQ(screen->parent(), newRoot);
}

TEST_F(UIManagerTest, TheLogoShowsTheAdviceAfterItsLogoTimeAndClosesOnRealTime) {
    engine::Entity* logo = UIManager::Instance().CreateScreen("Logo");
    engine::EntityRef ref = logo->ref();
    // Scaled time stands still at 0, so the changes below can come only from unscaled time.
    world().time.timeScale = 0.f;  // the menus run paused
    frames(1);
    EXPECT_TRUE(logo->find("logo")->activeSelf());
    EXPECT_FALSE(logo->find("advice")->activeSelf());
    frames(80);  // 1.35 s: still the logo
    EXPECT_TRUE(logo->find("logo")->activeSelf());
    // 96 frames in all, or 1.6 s.
    frames(15);  // past 1.5 s
    EXPECT_FALSE(logo->find("logo")->activeSelf());
    EXPECT_TRUE(logo->find("advice")->activeSelf());
    // 176 frames in all make about 2.93 s, just short of the closing time.
    frames(80);
    EXPECT_TRUE(ref.alive());
    frames(15);  // past 3 s
    EXPECT_FALSE(ref.alive());
}

TEST_F(UIManagerTest, TheLogosTemplateTimesOverrideItsDefaults) {
    auto parsed = engine::parseTemplate(
        R"({"name": "Logo", "components": [{"type": "Canvas"},
            {"type": "LogoUI", "logoTime": 0.5, "allTime": 1.0}],
            "children": [{"name": "logo"}, {"name": "advice"}]})",
        "short logo");
    ASSERT_TRUE(parsed.def) << parsed.error;
    // Built from the parsed text and adopted by hand, because CreateScreen takes a template name
    // and would not use these times.
    engine::Entity* logo = world().adopt(engine::buildEntity(*parsed.def), uiRoot);
    engine::EntityRef ref = logo->ref();
    world().time.timeScale = 0.f;
    frames(1);
    EXPECT_TRUE(logo->find("logo")->activeSelf());
    // 32 frames in all make about 0.53 s, and the 31 further on about 1.05 s. With the default 1.5
    // s and 3 s the logo would still be showing at both points.
    frames(31);  // past 0.5 s
    EXPECT_FALSE(logo->find("logo")->activeSelf());
    EXPECT_TRUE(logo->find("advice")->activeSelf());
    EXPECT_TRUE(ref.alive());
    frames(31);  // past 1 s
    EXPECT_FALSE(ref.alive());
}

}  // namespace
}  // namespace game
