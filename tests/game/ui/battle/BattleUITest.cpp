/*
 * Checks the battle screen built from its real template: the parts other code finds by path, the
 * figures and icons on the top bar, the revive offer, the pause button and the skill banner. No
 * battle is started, so the tests call the screen's methods directly and read the resulting texts,
 * sprites and active flags. The revive tests stand in for the video service by calling the
 * callback that a press on the video button leaves in AdvertisementCtrl. Both that controller and
 * AbilityManager are singletons, reached apart from the screen and able to outlive it.
 */
#include <gtest/gtest.h>

#include "BattleScreenFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/abilities/AbilityManager.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/ui/battle/upPanel.h"

namespace game::testing {
namespace {

TEST_F(BattleScreenTest, TheTemplateCarriesEveryPartOthersLookUp) {
    for (const char* path : {"upPanel", "heroSkillPanel", "rewardPanel", "treasureBoxPanel", "battlePauseUI",
                             "gameOverPanel", "revivePanel", "revivePanel/ad", "revivePanel/cancle",
                             "PartnerPanel", "partnerTipPanel/partnerTip0", "upPanel/setBtn"}) {
        // EXPECT rather than ASSERT, so one run names every missing path.
        EXPECT_NE(screen->find(path), nullptr) << path;
    }
    EXPECT_NE(part<engine::Text>("upPanel/PlayTimeText"), nullptr);
    EXPECT_NE(engine::Joystick::find("myJoystick"), nullptr);
    EXPECT_NE(engine::Joystick::find("Joystick2"), nullptr);
    auto* bar = part<upPanel>("upPanel");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < upPanel::kSlots; ++i) {
        EXPECT_TRUE(bar->abilityImage[i]) << i;
        EXPECT_TRUE(bar->passiveImage[i]) << i;
    }
    // These are references held by the bar itself, so finding the entities by path is not enough:
    // they must have been bound when the template was loaded.
    EXPECT_TRUE(bar->lvText && bar->goldText && bar->skillText && bar->DestroyEnemyCount && bar->soulBar);
    // Hidden until asked for: the revive offer, the skill banner and every panel.
    for (const char* path : {"revivePanel", "heroSkillPanel", "rewardPanel", "treasureBoxPanel",
                             "battlePauseUI", "gameOverPanel"}) {
        EXPECT_FALSE(screen->find(path)->activeSelf()) << path;
    }
    EXPECT_EQ(ui->getPartnerTip(), screen->find("partnerTipPanel/partnerTip0"));
}

TEST_F(BattleScreenTest, LevelTextAndExperienceBar) {
    ui->setLvText(60.f, 120.f, 7);
    EXPECT_EQ(part<engine::Text>("upPanel/lvText")->text, "等级 : 7");
    // 60 of the 120 needed fills half the bar.
    EXPECT_FLOAT_EQ(part<engine::Image>("upPanel/soulBar")->fillAmount, 0.5f);
    // 250 of 120 would be more than two full bars; the fill stops at 1.
    ui->setLvText(250.f, 120.f, 8);  // leftover experience may exceed the next level's need
    EXPECT_FLOAT_EQ(part<engine::Image>("upPanel/soulBar")->fillAmount, 1.f);
}

TEST_F(BattleScreenTest, GoldAndSkillCountsAsNumbers) {
    auto* bar = part<upPanel>("upPanel");
    bar->setGoldText(125);
    bar->setSkillText(40);
    EXPECT_EQ(part<engine::Text>("upPanel/goldText")->text, "125");
    EXPECT_EQ(part<engine::Text>("upPanel/skillText")->text, "40");
}

TEST_F(BattleScreenTest, OwnedIconsFollowTheBuildInOrder) {
    AbilityManager& model = AbilityManager::Instance();
    // Weapon 9 goes in before weapon 1 on purpose: slots follow the order of gaining, so sorting
    // by id would swap the two icons checked below.
    model.abilityDic.set(9, 1);
    model.abilityDic.set(1, 3);
    model.passiveDic.set(5, 2);
    part<upPanel>("upPanel")->updateAbilityPanel();

    auto* slot0 = part<engine::Image>("upPanel/abilityImage/0");
    auto* slot1 = part<engine::Image>("upPanel/abilityImage/1");
    EXPECT_EQ(slot0->sprite, "Sprite2D/Ability_Spr/smallSpr/ability9");
    EXPECT_EQ(slot1->sprite, "Sprite2D/Ability_Spr/smallSpr/ability1");
    EXPECT_TRUE(slot0->entity().activeSelf());
    EXPECT_FALSE(screen->find("upPanel/abilityImage/2")->activeSelf());
    EXPECT_EQ(part<engine::Image>("upPanel/passiveImage/0")->sprite,
              "Sprite2D/Ability_Spr/smallSpr/abilities5");
    EXPECT_FALSE(screen->find("upPanel/passiveImage/1")->activeSelf());

    // Key 9 becomes 10 in place. Removing 9 and adding 10 would put the evolved weapon behind
    // weapon 1 and move both icons.
    model.abilityDic.replaceKey(9, 10, 1);  // evolution keeps the slot
    // Emptying the passives shows that an update also hides slots filled earlier.
    model.passiveDic.clear();
    part<upPanel>("upPanel")->updateAbilityPanel();
    EXPECT_EQ(slot0->sprite, "Sprite2D/Ability_Spr/smallSpr/ability10");
    EXPECT_FALSE(screen->find("upPanel/passiveImage/0")->activeSelf());
}

TEST_F(BattleScreenTest, ReviveByVideo) {
    int revived = 0;
    int gaveUp = 0;
    ui->Revive([&] { ++revived; }, [&] { ++gaveUp; });
    engine::Entity* panel = screen->find("revivePanel");
    EXPECT_TRUE(panel->activeSelf());

    auto* ad = part<engine::Button>("revivePanel/ad");
    ad->click();
    // The button is locked while a video is pending, so a second press cannot ask for another.
    EXPECT_FALSE(ad->interactable);
    AdvertisementCtrl& ads = AdvertisementCtrl::Instance();
    EXPECT_EQ(ads.curType, AdvertisementType::Revive);
    EXPECT_TRUE(panel->activeSelf());  // not watched yet: the offer stays, the button unpressable
    EXPECT_EQ(revived, 0);

    ASSERT_TRUE(ads.callBack);
    // Plays the part of the video service reporting a finished video. This, not the click, is what
    // revives, closes the offer and unlocks the button for next time.
    ads.callBack(AdvertisementType::Revive);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(gaveUp, 0);
    EXPECT_TRUE(ad->interactable);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(BattleScreenTest, GivingUpEndsTheOffer) {
    int revived = 0;
    int gaveUp = 0;
    ui->Revive([&] { ++revived; }, [&] { ++gaveUp; });
    part<engine::Button>("revivePanel/ad")->click();  // a video that was never completed
    // Giving up must work while a video is still pending, and must run only its own callback.
    part<engine::Button>("revivePanel/cancle")->click();
    EXPECT_EQ(gaveUp, 1);
    EXPECT_EQ(revived, 0);
    EXPECT_FALSE(screen->find("revivePanel")->activeSelf());
}

TEST_F(BattleScreenTest, AVideoConfirmedAfterTheScreenWentAwayDoesNothing) {
    int revived = 0;
    ui->Revive([&] { ++revived; }, [] {});
    part<engine::Button>("revivePanel/ad")->click();
    // The screen is destroyed and a frame is run while the controller still holds the callback, so
    // the callback must notice that its screen is gone before touching it or reviving.
    screen->destroy();
    frames(1);
    AdvertisementCtrl::Instance().callBack(AdvertisementType::Revive);
    EXPECT_EQ(revived, 0);
}

TEST_F(BattleScreenTest, ThePauseButtonDoesNothingWithoutABattle) {
    // The template test finds this button by the same path; with no battle to pause, the click
    // must leave the pause panel hidden.
    part<engine::Button>("upPanel/setBtn")->click();
    EXPECT_FALSE(screen->find("battlePauseUI")->activeSelf());
}

TEST_F(BattleScreenTest, TheSkillBannerHidesAfterTwoSecondsOfGameTime) {
    engine::Entity* banner = screen->find("heroSkillPanel");
    engine::LogCapture log;
    banner->setActive(true);
    EXPECT_TRUE(log.contains("ex == "));  // no drawn pictures in this test: shown without a new one
    play(1.f);
    app->world().time.timeScale = 0.f;  // a pause holds it on screen
    // 300 frames run at time scale 0, which adds nothing to the banner's two seconds; counted in
    // real time it would be long gone.
    play(5.f);
    EXPECT_TRUE(banner->activeSelf());
    app->world().time.timeScale = 1.f;
    // 1.0 and 0.9 make 1.9 seconds, just short of the limit; the 0.2 that follows brings it to
    // 2.1. The margins keep rounding of frame times from deciding the result.
    play(0.9f);
    EXPECT_TRUE(banner->activeSelf());
    play(0.2f);
    EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace game::testing
