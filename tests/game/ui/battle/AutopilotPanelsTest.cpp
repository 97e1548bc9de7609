// The headless autopilot plays through the panels by their own buttons.

#include <gtest/gtest.h>

#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/BuffManager.h"
#include "game/battle/ObjectPool.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "game/ui/battle/OfferChoice.h"
#include "game/ui/battle/rewardPanel.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

// The autopilot runs here as a system of the headless application, so it gets its turn whenever a
// test runs frames; the tests only arrange a situation and look at what has changed afterwards.
// The base set-up must come first because app is used right after it, and the system must be
// removed before the base tear-down, since the application is handed the address of a fixture
// member.
class AutopilotPanelsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        app->addSystem(&autopilot);
    }
    void TearDown() override {
        app->removeSystem(&autopilot);
        PanelTest::TearDown();
    }
    BattleAutopilot autopilot;
};

TEST_F(AutopilotPanelsTest, ItPicksTheBestChoiceAndOpensAndClosesABox) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    const std::vector<ListItemData>& offer = AbilityManager::Instance().listData;
    // The entry is copied because offer refers to the manager's live list, which the press in the
    // next frame may change.
    const ListItemData first = offer[static_cast<size_t>(chooseOffer(offer))];
    frames(1);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 1.f);
    const AbilityManager& model = AbilityManager::Instance();
    // Type 2 entries are passives and are looked up in passiveDic, the others in abilityDic; find
    // gives nullptr for something not owned, hence the check before the level is read.
    const int* level = first.type == 2 ? model.passiveDic.find(first.id) : model.abilityDic.find(first.id);
    ASSERT_NE(level, nullptr);
    // An entry's lv is the level reached by taking it, not the level held before.
    EXPECT_EQ(*level, first.lv);

    const int gold = gm->oneGameGoldNum;
    gm->battleUILogic()->showTreasureBox();
    // Opening and closing take one frame each: after this one the goods are on show and the gold
    // is paid, after the next the panel is gone and time runs again.
    frames(1);
    EXPECT_TRUE(shown("treasureBoxPanel/boxGoodsBg"));
    EXPECT_GT(gm->oneGameGoldNum, gold);
    frames(1);
    EXPECT_FALSE(shown("treasureBoxPanel"));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(AutopilotPanelsTest, ItNeverPressesTheLockedFourthChoice) {
    gm->levelUp(40.f);
    ASSERT_TRUE(shown("rewardPanel"));
    // The case rests on this: while isAd is false the fourth slot stays locked.
    ASSERT_FALSE(AbilityManager::Instance().isAd);
    // The best entry (an evolving weapon's next level) in the fourth slot, which wants a video.
    const std::vector<ListItemData> offer{{0, 5, 2, 1}, {1, 6, 2, 2}, {2, 4, 2, 1}, {3, 1, 1, 2}};
    // The manager's list and the panel get the same offer, so that the slots on show and the model
    // behind them agree.
    AbilityManager::Instance().listData = offer;
    part<rewardPanel>("rewardPanel")->updateLay(offer);
    ASSERT_FALSE(shown("rewardPanel/Background/Ability4"));
    frames(1);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 1.f);
    const AbilityManager& model = AbilityManager::Instance();
    EXPECT_TRUE(model.passiveDic.contains(6));  // the best of the three on show
    ASSERT_TRUE(model.abilityDic.contains(1));
    // Taking the fourth entry, id 1 at level 2, would have made this 2.
    EXPECT_EQ(*model.abilityDic.find(1), 1);  // the hero's whip, not raised by the locked slot
}

// The partner waiting nearest the hero, or nullptr.
Partner* waitingPartner() {
    PartnerManager& partners = PartnerManager::Instance();
    // A partner counts as waiting while its entity is active and isFollow is not yet set.
    for (const auto& [id, ref] : partners.partnerDic)
        if (Partner* p = partners.partnerOf(id); p != nullptr && p->entity().activeSelf() && !p->isFollow)
            return p;
    return nullptr;
}

TEST_F(AutopilotPanelsTest, ItWalksToAPlacedPartnerThroughItsGuardsAndRescuesIt) {
    PartnerManager::Instance().creatoPartner(82);
    // The pointer is kept for the whole walk, because waitingPartner passes over a partner once it
    // follows.
    Partner* partner = waitingPartner();
    ASSERT_NE(partner, nullptr);
    // Sixty seconds is the limit, checked after each second, so a rescue ends the loop early and a
    // stuck hero fails the test instead of hanging it.
    for (int second = 0; second < 60 && !partner->isFollow; ++second)
        play(1.f);
    EXPECT_TRUE(partner->isFollow);
    EXPECT_FALSE(gm->isGameOver);
}

TEST_F(AutopilotPanelsTest, ItWalksToATreasureBoxAndOpensIt) {
    engine::Entity* box = ObjectPool::Instance->GetPropObject(12);  // the treasure box pickup
    ASSERT_NE(box, nullptr);
    // 25 west and 10 up is about 27 units away, so the hero has to walk there.
    box->setPosition(gm->player.get()->position() + engine::Vec3{-25.f, 10.f, 0.f});
    box->setActive(true);
    const int gold = gm->oneGameGoldNum;
    for (int second = 0; second < 30 && box->activeSelf(); ++second)
        play(1.f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_GT(gm->oneGameGoldNum, gold);  // the box's gold
    // The panel must also have been closed again by the end of the second in which the box was
    // taken.
    EXPECT_FALSE(shown("treasureBoxPanel"));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(AutopilotPanelsTest, UnderAReversingBeamItPushesTheStickTheOtherWayAndStillReachesABox) {
    engine::Entity* box = ObjectPool::Instance->GetPropObject(12);  // the treasure box pickup
    ASSERT_NE(box, nullptr);
    // The same spot as in the test before, so the reversed movement is what differs.
    box->setPosition(gm->player.get()->position() + engine::Vec3{-25.f, 10.f, 0.f});
    box->setActive(true);
    BuffManager::Instance().AddBuff(BuffType::ReverseMove, BuffBase(BuffType::ReverseMove, 60.f, 1.f));
    for (int second = 0; second < 30 && box->activeSelf(); ++second)
        play(1.f);
    EXPECT_FALSE(box->activeSelf());
    // The buff manager is a singleton that later tests in the process share, so it is shut down
    // here.
    BuffManager::Instance().OnDestory();
}

TEST_F(AutopilotPanelsTest, AtAWindowThePlayerPressesThem) {
    autopilot.pressPanels = false;
    gm->levelUp(40.f);
    // With pressPanels on, a single frame was enough to make the choice; here three pass and the
    // offer still stands with time stopped.
    frames(3);
    EXPECT_TRUE(shown("rewardPanel"));
    EXPECT_EQ(timeScale(), 0.f);
}

}  // namespace
}  // namespace game::testing
