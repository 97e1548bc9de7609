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
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const engine::testing::Pixel kMissing{255, 0, 255, 255};  // the checker of a missing picture or glyph

class DialogScreenTest : public testing::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        ASSERT_FALSE(screen.font().empty()) << "no CJK font installed (fonts-wqy-microhei)";
        app->input().setScreenSize({kWidth, kHeight});
        script = std::make_unique<engine::testing::ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<engine::UiSystem>(*app);
    }
    void TearDown() override {
        engine::setReachabilityOverride(std::nullopt);
        ui.reset();
        FrameTest::TearDown();
    }

    engine::Entity* newestScreen() { return uiRoot->child(uiRoot->childCount() - 1); }
    // Output pixels of an entity's rect, (x0, y0) the top-left corner.
    struct Box {
        int x0, y0, x1, y1;
    };
    Box boxOf(engine::Entity* e) {
        engine::Entity* root = e;
        while (root->getComponent<engine::Canvas>() == nullptr)
            root = root->parent();
        engine::UiLayout layout;
        layout.build(*root->getComponent<engine::Canvas>(), {kWidth, kHeight});
        const engine::UiNode* node = layout.nodeOf(e);
        EXPECT_NE(node, nullptr) << e->name();
        const float s = layout.fit().scale;
        return {std::max(0, static_cast<int>(node->rect.min.x * s)),
                std::max(0, static_cast<int>(kHeight - node->rect.max.y * s)),
                std::min(kWidth, static_cast<int>(node->rect.max.x * s)),
                std::min(kHeight, static_cast<int>(kHeight - node->rect.min.y * s))};
    }
    std::vector<engine::testing::Pixel> grab(const Box& b) {
        std::vector<engine::testing::Pixel> out;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                out.push_back(screen.at(x, y));
        return out;
    }
    int countMissing() {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += screen.at(x, y) == kMissing;
        return n;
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
    void shoot(const std::string& name) {
        std::filesystem::create_directories(HORDE_TEST_DATA_DIR);
        screen.save(std::string(HORDE_TEST_DATA_DIR) + "/" + name + ".png");
    }
    void tapAt(engine::Entity* e) {
        const Box b = boxOf(e);
        const engine::Vec2 centre{(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
        script->next = [centre](engine::Input& in) { in.tap(centre); };
        frames(1);
    }

    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    std::unique_ptr<engine::testing::ScriptedInput> script;
    std::unique_ptr<engine::UiSystem> ui;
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
        EXPECT_EQ(countMissing(), 0) << "a picture or a character is missing";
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
    EXPECT_EQ(countMissing(), 0);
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
