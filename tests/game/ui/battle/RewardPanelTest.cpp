// The level-up choice panel of a running battle: what an offer shows, its re-draws and their labels,
// the fourth slot behind a video, and a pick.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/abilities/AbilityManager.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/rewardPanel.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// Drives the level-up choice panel of a running battle by two ways in: levelUp() has the game draw
// a real offer, while show() hands the panel a fixed list for tests that need known entries.
// Presses go through the panel's buttons, and results are read from its labels, the time scale and
// the AbilityManager singleton. A video counts as confirmed once the test calls
// AdvertisementCtrl's callBack itself, which lets it check the state before and after that moment.
class RewardPanelTest : public PanelTest {
protected:
    rewardPanel* choice() { return part<rewardPanel>("rewardPanel"); }
    // The first level-up of the battle: 40 experience at level 1.
    void levelUp() {
        gm->levelUp(40.f);
        ASSERT_TRUE(shown("rewardPanel"));
    }
    // An offer of the panel's own, shown as the upgrade model would show it.
    void show(std::vector<ListItemData> list) {
        at("rewardPanel")->setActive(true);
        choice()->updateLay(list);
    }
    // An entry reads position, id, type and level, with type 2 for a passive and 1 for a weapon:
    // {3, 4, 2, 1} is passive 4 at level 1 in the fourth slot.
    static std::vector<ListItemData> fourEntries() {
        return {{0, 3, 1, 1}, {1, 5, 1, 1}, {2, 2, 2, 1}, {3, 4, 2, 1}};
    }
};

TEST_F(RewardPanelTest, ALevelUpPausesAndShowsTheOfferWithNamesIconsAndLevelTexts) {
    levelUp();
    EXPECT_EQ(timeScale(), 0.f);
    const std::vector<ListItemData>& offer = AbilityManager::Instance().listData;
    ASSERT_FALSE(offer.empty());
    const DbManager& db = DbManager::Instance();
    // Entries count from 0 and slots from 1, so entry 0 is looked up in Ability1. The loop stops
    // at three because a fourth entry stays hidden until its video is confirmed.
    for (size_t k = 0; k < offer.size() && k < 3; ++k) {
        const std::string slot = "rewardPanel/Background/Ability" + std::to_string(k + 1);
        const ListItemData& e = offer[k];
        EXPECT_TRUE(shown(slot)) << slot;
        EXPECT_EQ(textAt(slot + "/abilityLv"), "等级:" + std::to_string(e.lv));
        // The same id can name a weapon or a passive, so the type has to choose both the table and
        // the sprite prefix.
        if (e.type == 2) {
            const PassiveClass* rec = db.getPassiveDataById(e.id);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(textAt(slot + "/abilityName"), rec->name);
            EXPECT_EQ(spriteAt(slot + "/abilityImage"),
                      "Sprite2D/Ability_Spr/smallSpr/abilities" + std::to_string(e.id));
            // The text's column is built from the offered level: an entry at level 2 takes it from
            // lv2.
            EXPECT_EQ(textAt(slot + "/abilityText"), *asText(rec->GetValue("lv" + std::to_string(e.lv))));
        } else {
            const AbilityClass* rec = db.getAbilityDataById(e.id);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(textAt(slot + "/abilityName"), rec->name);
            EXPECT_EQ(spriteAt(slot + "/abilityImage"),
                      "Sprite2D/Ability_Spr/smallSpr/ability" + std::to_string(e.id));
            EXPECT_EQ(textAt(slot + "/abilityText"), *asText(rec->GetValue("lv" + std::to_string(e.lv))));
        }
    }
    // Slots past the end of the offer must be hidden: two entries leave Ability3 and Ability4 to
    // check, four leave nothing.
    for (size_t k = offer.size(); k < 4; ++k)
        EXPECT_FALSE(shown("rewardPanel/Background/Ability" + std::to_string(k + 1))) << k;
}

TEST_F(RewardPanelTest, APickHidesThePanelResumesAndAppliesTheEntry) {
    levelUp();
    // Copied, not referenced, so that the comparison below does not depend on what the pick does
    // to listData.
    const ListItemData first = AbilityManager::Instance().listData.front();
    press("rewardPanel/Background/Ability1");
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 1.f);
    const AbilityManager& model = AbilityManager::Instance();
    // An entry carries the level it leads to, not the current one, so after the pick the stored
    // level equals first.lv.
    const int* level = first.type == 2 ? model.passiveDic.find(first.id) : model.abilityDic.find(first.id);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, first.lv);
}

TEST_F(RewardPanelTest, FreeReDrawsCountDownOnTheLabelAndThenHide) {
    levelUp();
    EXPECT_EQ(textAt("rewardPanel/resetBtn/numText"), "还有2次");
    // The capture starts after the first offer was drawn, so the line found below can only come
    // from the re-draw.
    engine::LogCapture log;
    press("rewardPanel/resetBtn");
    EXPECT_TRUE(log.contains("curRandNum == "));  // a new draw
    EXPECT_EQ(textAt("rewardPanel/resetBtn/numText"), "还有1次");
    EXPECT_TRUE(shown("rewardPanel/resetBtn"));
    press("rewardPanel/resetBtn");
    EXPECT_EQ(textAt("rewardPanel/resetBtn/numText"), "还有0次");
    EXPECT_FALSE(shown("rewardPanel/resetBtn"));
    EXPECT_TRUE(shown("rewardPanel"));  // re-draws leave the choice open
    EXPECT_EQ(timeScale(), 0.f);

    // The counts hold for the battle: the next level-up has none left.
    press("rewardPanel/Background/Ability1");
    // From zero, an amount equal to maxExperience fills the level whatever the first level-up left
    // over.
    gm->experience = 0.f;
    gm->levelUp(gm->maxExperience);
    // The second offer is not required to open; the count is checked further down in either case.
    if (shown("rewardPanel")) {
        EXPECT_FALSE(shown("rewardPanel/resetBtn"));
    }
    // Called with nothing left, it must leave the count at 0 and not take it to -1.
    choice()->ShowReset();
    EXPECT_EQ(choice()->residueNum, 0);
}

TEST_F(RewardPanelTest, VideoReDrawsRunOnlyOnceTheVideoIsConfirmedAndEndAfterTwo) {
    levelUp();
    AdvertisementCtrl& ads = AdvertisementCtrl::Instance();
    // left is the count after the round: 2 before the first video, 1 between the two, 0 after the
    // second.
    for (int left : {1, 0}) {
        press("rewardPanel/adResetBtn");
        EXPECT_EQ(ads.curType, AdvertisementType::ResetLevelSelect);
        EXPECT_EQ(choice()->adResidueNum, left + 1);  // not confirmed yet: nothing drawn
        engine::LogCapture log;
        ASSERT_TRUE(ads.callBack);
        ads.callBack(AdvertisementType::ResetLevelSelect);
        EXPECT_TRUE(log.contains("curRandNum == "));
        EXPECT_EQ(choice()->adResidueNum, left);
    }
    EXPECT_FALSE(shown("rewardPanel/adResetBtn"));
    EXPECT_TRUE(shown("rewardPanel/resetBtn"));  // the free ones are counted apart
}

TEST_F(RewardPanelTest, TheFourthSlotOpensByVideoAndStaysOpenForTheBattle) {
    show(fourEntries());
    EXPECT_FALSE(shown("rewardPanel/Background/Ability4"));
    // The slot without a number is the unlock button shown while the fourth slot is closed.
    EXPECT_TRUE(shown("rewardPanel/Background/Ability"));
    EXPECT_TRUE(shown("rewardPanel/Background/Ability3"));

    press("rewardPanel/Background/Ability");
    AdvertisementCtrl& ads = AdvertisementCtrl::Instance();
    EXPECT_EQ(ads.curType, AdvertisementType::LevelUpSelect);
    EXPECT_FALSE(AbilityManager::Instance().isAd);  // a video not yet confirmed changes nothing
    EXPECT_FALSE(shown("rewardPanel/Background/Ability4"));
    ads.callBack(AdvertisementType::LevelUpSelect);
    EXPECT_TRUE(AbilityManager::Instance().isAd);
    // The offer already on screen is laid out again by the confirmation; the test does not pass
    // the list a second time.
    EXPECT_TRUE(shown("rewardPanel/Background/Ability4"));
    EXPECT_FALSE(shown("rewardPanel/Background/Ability"));
    EXPECT_EQ(textAt("rewardPanel/Background/Ability4/abilityName"),
              DbManager::Instance().getPassiveDataById(4)->name);

    // Later offers: four when four were drawn, and no unlock button either way.
    show({{0, 3, 1, 2}, {1, 2, 2, 1}, {2, 4, 2, 1}});
    // Three entries give the fourth slot nothing to show, so it hides although the unlock still
    // holds.
    EXPECT_FALSE(shown("rewardPanel/Background/Ability4"));
    EXPECT_FALSE(shown("rewardPanel/Background/Ability"));
    show(fourEntries());
    EXPECT_TRUE(shown("rewardPanel/Background/Ability4"));
}

TEST_F(RewardPanelTest, AnEntryWithoutARecordIsLoggedAndShownByItsId) {
    engine::LogCapture log;
    show({{0, 999, 1, 1}});
    EXPECT_TRUE(log.contains("选项没有记录 id == 999"));
    EXPECT_EQ(textAt("rewardPanel/Background/Ability1/abilityName"), "#999");
    EXPECT_TRUE(shown("rewardPanel/Background/Ability1"));
    EXPECT_FALSE(shown("rewardPanel/Background/Ability2"));
}

}  // namespace
}  // namespace game::testing
