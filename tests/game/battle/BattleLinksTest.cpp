// The upgrade model in a running battle: the real hero, statistics and battle screen.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleLinks.h"
#include "game/ui/battle/rewardPanel.h"
#include "tests/game/battle/WorldFixture.h"

namespace game::testing {
namespace {

// Adds the battle screen to the world fixture. The screen is linked to gm before the upgrade model
// is initialised, because the starting weapon's icon is put on it during that step.
class BattleLinksTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        screen = engine::Templates::instantiate("Prefabs/Base/BattleUI");
        ASSERT_NE(screen, nullptr);
        gm->battleUI = screen->ref();
        initAbility(AbilityManager::Instance());
    }
    engine::Entity* screen = nullptr;
};

TEST_F(BattleLinksTest, TheBattleStartGivesTheHeroItsStartingWeapon) {
    AbilityManager& model = AbilityManager::Instance();
    const int wisp = player->heroData.wisp;
    // Makes sure the hero really has a starting weapon, since the checks below look it up by this
    // id.
    ASSERT_NE(wisp, 0);
    EXPECT_EQ(model.abilityDic.size(), 1u);
    EXPECT_TRUE(model.isInAbilityDic(wisp));
    EXPECT_TRUE(StatisticsManager::Instance().wispDic.count(wisp));
    auto* icon = screen->find("upPanel/abilityImage/0")->getComponent<engine::Image>();
    EXPECT_TRUE(icon->entity().activeSelf());
    EXPECT_EQ(icon->sprite, "Sprite2D/Ability_Spr/smallSpr/ability" + std::to_string(wisp));
}

TEST_F(BattleLinksTest, ALevelUpOpensTheChoicePanelWithTheOffer) {
    AbilityManager& model = AbilityManager::Instance();
    // The luck has to be set before abilityUp, which draws the offer.
    for (auto& [key, value] : model.baseAbilityLuckDic)
        value.luck = 100;
    engine::Entity* panel = screen->find("rewardPanel");
    world().time.timeScale = 0.f;
    model.abilityUp();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FALSE(model.listData.empty());
    EXPECT_EQ(panel->getComponent<rewardPanel>()->listData, model.listData);

    // This is a copy, so it still holds the first offer if the model's list changes during the
    // second call.
    const auto shown = model.listData;
    model.abilityUp();  // waits while the offer is on screen
    // upTimes counts the level-ups still to be answered: one on screen and one waiting make 2, and
    // answering the first leaves 1.
    EXPECT_EQ(model.upTimes, 2);
    EXPECT_EQ(panel->getComponent<rewardPanel>()->listData, shown);

    panel->setActive(false);
    // With the panel closed and time running again, the open panel and the zero time scale found
    // after the switch can only come from the second offer.
    world().time.timeScale = 1.f;
    model.switchAbility(0);
    EXPECT_TRUE(panel->activeSelf());  // the second level-up is offered at once
    EXPECT_EQ(world().time.timeScale, 0.f);
    EXPECT_EQ(model.upTimes, 1);
}

TEST_F(BattleLinksTest, TheTopBarFollowsTheController) {
    gm->destroyEnemyCount();
    gm->destroyEnemyCount();
    gm->addGold(7);
    EXPECT_EQ(screen->find("upPanel/DestroyEnemyCount")->getComponent<engine::Text>()->text, "2");
    EXPECT_EQ(screen->find("upPanel/goldText")->getComponent<engine::Text>()->text, "7");
    // Level 1 needs 40 experience, so 20 fills half the bar and the level stays at 1.
    gm->levelUp(20.f);
    EXPECT_EQ(screen->find("upPanel/lvText")->getComponent<engine::Text>()->text, "等级 : 1");
    EXPECT_FLOAT_EQ(screen->find("upPanel/soulBar")->getComponent<engine::Image>()->fillAmount, 0.5f);
}

TEST_F(BattleLinksTest, PassiveBonusesReachTheHero) {
    AbilityManager& model = AbilityManager::Instance();
    EXPECT_FLOAT_EQ(player->Speed, 10.f);  // hero 1's own speed
    // Writing the offer by hand avoids the random draw, and index 0 picks its only row. The bonus
    // is kept as a fraction, 0.05, and the speed becomes 10 x 1.05 = 10.5.
    model.listData = {{0, 5, 2, 1}};       // the speed passive at level 1: 5 % faster
    model.switchAbility(0);
    EXPECT_DOUBLE_EQ(model.abilitySysData.maximum_speed, 0.05);
    EXPECT_FLOAT_EQ(player->Speed, 10.5f);
    EXPECT_TRUE(StatisticsManager::Instance().passDic.count(5));
}

}  // namespace
}  // namespace game::testing
