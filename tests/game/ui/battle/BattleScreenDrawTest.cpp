// The battle screen as the player sees it: drawn by SDL's software renderer with the generated
// pictures and the CJK font, and pressed through the UI's own hit testing.

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/abilities/AbilityManager.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/PartnerPanel.h"
#include "game/ui/battle/upPanel.h"
#include "tests/engine/ui/SoftwareScreen.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/frame/FrameFixture.h"

namespace game {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const engine::testing::Pixel kMissing{255, 0, 255, 255};  // the checker of a missing picture or glyph

class BattleScreenDrawTest : public testing::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        app->input().setScreenSize({kWidth, kHeight});
        script = std::make_unique<engine::testing::ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<engine::UiSystem>(*app);
        battle = engine::Templates::instantiate("Prefabs/Base/BattleUI");
        ASSERT_NE(battle, nullptr);
    }
    void TearDown() override {
        ui.reset();
        FrameTest::TearDown();
    }
    int countMissing() {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += screen.at(x, y) == kMissing;
        return n;
    }
    void tapAt(engine::Entity* e) {
        engine::UiLayout layout;
        layout.build(*battle->getComponent<engine::Canvas>(), {kWidth, kHeight});
        const engine::UiNode* node = layout.nodeOf(e);
        ASSERT_NE(node, nullptr) << e->name();
        const float s = layout.fit().scale;
        const engine::Vec2 centre{node->rect.center().x * s, kHeight - node->rect.center().y * s};
        script->next = [centre](engine::Input& in) { in.tap(centre); };
        frames(1);
    }
    void shoot(const std::string& name) {
        std::filesystem::create_directories(HORDE_TEST_DATA_DIR);
        screen.save(std::string(HORDE_TEST_DATA_DIR) + "/" + name + ".png");
    }

    engine::testing::SoftwareScreen screen{kWidth, kHeight};
    std::unique_ptr<engine::testing::ScriptedInput> script;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Entity* battle = nullptr;
};

TEST_F(BattleScreenDrawTest, TheHudShowsEveryPictureAndTheReviveOfferAnswersTaps) {
    AbilityManager& model = AbilityManager::Instance();
    model.abilityDic.set(1, 3);
    model.abilityDic.set(28, 1);
    model.passiveDic.set(5, 2);
    auto* bar = battle->find("upPanel")->getComponent<upPanel>();
    bar->updateAbilityPanel();
    bar->setGoldText(125);
    bar->setSkillText(37);
    battle->getComponent<BattleUI>()->setLvText(60.f, 120.f, 7);
    frames(1);
    auto* partners = battle->find("PartnerPanel")->getComponent<PartnerPanel>();
    partners->addNewPartner(3);
    partners->addNewPartner(5);
    partners->buttonCab(0);
    battle->find("heroSkillPanel")->setActive(true);
    frames(1);
    shoot("BattleUI");
    EXPECT_EQ(countMissing(), 0) << "a picture or a character is missing";

    int gaveUp = 0;
    battle->getComponent<BattleUI>()->Revive([] {}, [&] { ++gaveUp; });
    frames(1);
    shoot("BattleUI_revive");
    EXPECT_EQ(countMissing(), 0);
    tapAt(battle->find("revivePanel/cancle"));
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(battle->find("revivePanel")->activeSelf());
}

}  // namespace
}  // namespace game
