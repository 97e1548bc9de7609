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
#include "tests/game/frame/ScreenFixture.h"

namespace game {
namespace {

// Loads the battle screen on top of the drawing fixture, without starting a battle, so the tests
// fill in the figures themselves. If the template fails to load, the fatal assertion in SetUp
// keeps the test body from running with a null battle.
class BattleScreenDrawTest : public testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        battle = engine::Templates::instantiate("Prefabs/Base/BattleUI");
        ASSERT_NE(battle, nullptr);
    }
    engine::Entity* battle = nullptr;
};

TEST_F(BattleScreenDrawTest, TheHudShowsEveryPictureAndTheReviveOfferAnswersTaps) {
    AbilityManager& model = AbilityManager::Instance();
    // The icons are read from the manager, so the build has to be set before updateAbilityPanel is
    // called.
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
    // The skill banner starts hidden and would otherwise be left out of the picture.
    battle->find("heroSkillPanel")->setActive(true);
    frames(1);
    shoot("BattleUI");
    EXPECT_EQ(screen.missingPixels(), 0) << "a picture or a character is missing";

    int gaveUp = 0;
    // Only giving up is counted; the revive callback is empty because no video is watched here.
    battle->getComponent<BattleUI>()->Revive([] {}, [&] { ++gaveUp; });
    frames(1);
    shoot("BattleUI_revive");
    EXPECT_EQ(screen.missingPixels(), 0);
    // The tap lands on the button's place on the screen, so it also fails if something else covers
    // the button, which a direct click would not notice.
    tapAt(battle->find("revivePanel/cancle"));
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(battle->find("revivePanel")->activeSelf());
}

}  // namespace
}  // namespace game
