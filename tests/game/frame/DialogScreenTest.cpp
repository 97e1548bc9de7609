// The start-up screens as the player sees them: drawn by SDL's software renderer with the CJK font
// and pressed through the UI's own hit testing. Each picture is also saved beside the test data.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/net/Reachability.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/Scenes.h"
#include "game/frame/TipsUI.h"
#include "game/frame/UICommonFunc.h"
#include "game/frame/UIManager.h"
#include "tests/game/frame/ScreenFixture.h"

namespace game {
namespace {

class DialogScreenTest : public testing::ScreenTest {
protected:
    void TearDown() override {
        engine::setReachabilityOverride(std::nullopt);
        ScreenTest::TearDown();
    }

    engine::Entity* newestScreen() { return uiRoot->child(uiRoot->childCount() - 1); }
    std::vector<engine::testing::Pixel> grab(const Box& b) {
        std::vector<engine::testing::Pixel> out;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                out.push_back(screen.at(x, y));
        return out;
    }
    // Pixels of the text's rect that its glyphs change: the frame drawn as it is against the frame
    // drawn with the text emptied.
    int inkOf(engine::Entity* e) {
        auto* text = e->getComponent<engine::Text>();
        const Box b = boxOf(e);
        frames(1);
        const auto with = grab(b);
        const std::string saved = text->text;
        text->text.clear();
        frames(1);
        const auto without = grab(b);
        text->text = saved;
        frames(1);
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i)
            changed += !(with[i] == without[i]);
        return changed;
    }
    // Every text of the screen shows: each character leaves ink on at least a tenth of its box.
    void expectTextsDrawn(engine::Entity* e) {
        if (auto* text = e->getComponent<engine::Text>();
            text != nullptr && !text->text.empty() && e->activeInHierarchy()) {
            const float px = static_cast<float>(text->fontSize) * kHeight / 1080.f;
            const size_t glyphs = engine::utf8Length(text->text);
            EXPECT_GT(inkOf(e), static_cast<int>(static_cast<float>(glyphs) * px * px / 10.f))
                << e->name() << ": " << text->text;
        }
        for (const auto& child : e->children())
            expectTextsDrawn(child.get());
    }
};

TEST_F(DialogScreenTest, EachDialogDrawsItsTextAndButtonsInChinese) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"TipsUI_Confirm", [] { UICommonFunc::Tips_Confirm("没有网络链接", nullptr); }},
        {"TipsUI_Select",
         [] { UICommonFunc::Tips_Select("确定花费 300 金币购买这个头像吗？", nullptr, nullptr); }},
        {"TipsUI_Text",
         [] {
             UICommonFunc::Tips_Text(
                 "本游戏适合 12 岁以上的用户。游戏中没有与陌生人的文字或语音聊天，"
                 "设有实名认证系统，未成年人只能在规定时间内进入游戏。");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        engine::Entity* dialog = newestScreen();
        ASSERT_EQ(dialog->name(), c.name);
        frames(1);
        shoot(c.name);
        EXPECT_EQ(screen.missingPixels(), 0) << "a picture or a character is missing";
        expectTextsDrawn(dialog);
        dialog->destroy();
        frames(1);
    }
}

TEST_F(DialogScreenTest, TheNoNetworkDialogAnswersTapsOnScreen) {
    int confirmed = 0;
    UICommonFunc::Tips_Confirm("没有网络链接", [&] { ++confirmed; });
    engine::Entity* dialog = newestScreen();
    engine::EntityRef ref = dialog->ref();
    frames(1);
    tapAt(dialog->find("bg/content"));  // the panel itself is not the background: it stays
    EXPECT_TRUE(ref.alive());
    tapAt(dialog->find("bg/confirm"));
    frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(confirmed, 1);

    UICommonFunc::Tips_Confirm("没有网络链接", [&] { ++confirmed; });
    ref = newestScreen()->ref();
    frames(1);
    script->next = [](engine::Input& in) { in.tap({20.f, 20.f}); };  // the dimmed background
    frames(2);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(confirmed, 1);
}

TEST_F(DialogScreenTest, TheSelectionDialogsButtonsEachCallTheirOwnCallback) {
    for (const char* press : {"bg/confirm", "bg/cancel"}) {
        SCOPED_TRACE(press);
        std::string called;
        UICommonFunc::Tips_Select(
            "确定吗？", [&] { called += "confirm"; }, [&] { called += "cancel"; });
        engine::Entity* dialog = newestScreen();
        frames(1);
        tapAt(dialog->find(press));
        frames(1);
        EXPECT_EQ(called, std::string(press).substr(3));
    }
}

TEST_F(DialogScreenTest, TheLogoShowsItsLogoThenTheAdviceAboveEveryScreenAndClosesOnRealTime) {
    world().time.timeScale = 0.f;  // the menus run paused
    engine::Entity* logo = UIManager::Instance().CreateScreen("Logo");
    engine::EntityRef ref = logo->ref();
    UICommonFunc::Tips_Confirm("没有网络链接", nullptr);  // the no-network dialog opens behind it
    engine::Entity* dialog = newestScreen();
    frames(1);
    shoot("Logo_logo");
    EXPECT_EQ(screen.missingPixels(), 0);
    EXPECT_TRUE(logo->find("logo")->activeSelf());
    EXPECT_FALSE(logo->find("advice")->activeSelf());
    expectTextsDrawn(logo->find("logo"));
    EXPECT_EQ(inkOf(dialog->find("bg/content")), 0);  // covered by the logo

    frames(15, 0.1f);  // 1.5 s of real time
    EXPECT_FALSE(logo->find("logo")->activeSelf());
    ASSERT_TRUE(logo->find("advice")->activeSelf());
    shoot("Logo_advice");
    expectTextsDrawn(logo->find("advice"));

    frames(15, 0.1f);
    EXPECT_FALSE(ref.alive());
    shoot("Logo_closed");
    expectTextsDrawn(dialog);  // now in sight
}

TEST_F(DialogScreenTest, StartingWithoutNetworkShowsTheLogoThenTheDialogWhoseButtonQuits) {
    uiRoot->destroy();  // the start scene brings its own
    frames(1);
    engine::setReachabilityOverride(false);
    registerScenes(world());
    world().loadSceneNow(kStartScene);
    engine::Entity* root = world().find("UIRoot");
    ASSERT_NE(root, nullptr);
    engine::Entity* dialog = root->find("TipsUI_Confirm");
    ASSERT_NE(dialog, nullptr);
    frames(1);
    EXPECT_EQ(inkOf(dialog->find("bg/content")), 0);  // the logo covers it
    frames(31, 0.1f);
    EXPECT_EQ(root->find("Logo"), nullptr);
    shoot("StartWithoutNetwork");
    expectTextsDrawn(dialog);
    tapAt(dialog->find("bg/confirm"));
    EXPECT_TRUE(app->quitRequested());
}

}  // namespace
}  // namespace game
