/*
 * Checks the bar of partner buttons: which partner is active, what each button shows, and when a
 * switch is allowed. Partners join through addNewPartner(), which makes the newcomer active, while
 * a press goes through buttonCab(), which a running cool-down blocks. The tests drive both on a
 * battle screen and read back the active index, the cool-down flag and the child images of the
 * buttons.
 */
#include <gtest/gtest.h>

#include "BattleScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/battle/PartnerPanel.h"

namespace game::testing {
namespace {

class PartnerBarTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        bar = part<PartnerPanel>("PartnerPanel");
        ASSERT_NE(bar, nullptr);
    }
    // `button` is an index into the list, not a partner id, and must be in range since at()
    // throws. activeSelf() reads the child's own flag, whatever its parents' state.
    bool shown(int button, std::string_view child) {
        engine::Entity* e = bar->partnerList.at(button).get()->find(child);
        return e && e->activeSelf();
    }
    PartnerPanel* bar = nullptr;
};

TEST_F(PartnerBarTest, TheNewestPartnerIsTheActiveOne) {
    const size_t entities = app->world().entityCount();
    bar->addNewPartner(3);
    bar->addNewPartner(5);
    EXPECT_EQ(app->world().entityCount(), entities);  // the buttons were made with the bar
    ASSERT_EQ(bar->partnerList.size(), 2u);
    // The index of the active button: partners 3 and 5 sit at 0 and 1, so the second to join gives
    // 1.
    EXPECT_EQ(bar->curSortId, 1);
    EXPECT_TRUE(shown(1, "selectImage"));
    EXPECT_FALSE(shown(1, "canImage"));
    EXPECT_TRUE(shown(0, "canImage"));
    EXPECT_FALSE(shown(0, "timeText"));
    EXPECT_EQ(bar->partnerList[1].get()->find("head")->getComponent<engine::Image>()->sprite,
              "Sprite2D/PartnerHead_Spr/tx5");
}

TEST_F(PartnerBarTest, ASwitchCoolsDownForTwentySecondsOfGameTime) {
    bar->addNewPartner(3);
    bar->addNewPartner(5);
    bar->partnerList[0].get()->getComponent<engine::Button>()->click();
    EXPECT_EQ(bar->curSortId, 0);
    EXPECT_TRUE(bar->isCD);
    EXPECT_TRUE(shown(1, "cdImage"));
    EXPECT_TRUE(shown(1, "timeText"));
    EXPECT_TRUE(shown(0, "selectImage"));

    // The odd 0.05 s carries the time safely past a whole second, so the text has stepped once,
    // from 20 to 19.
    play(1.05f);
    EXPECT_EQ(bar->timeTextList[1].get()->text, "19");
    play(18.5f);  // 19.5 s after the switch
    // Pressed shortly before the end, at 1.05 + 18.5 = 19.55 s, and ignored. Another 0.55 s makes
    // 20.1 s, and the same press then works.
    bar->buttonCab(1);
    EXPECT_EQ(bar->curSortId, 0);
    play(0.55f);  // 20 s
    EXPECT_FALSE(bar->isCD);
    EXPECT_TRUE(shown(1, "canImage"));
    bar->buttonCab(1);
    EXPECT_EQ(bar->curSortId, 1);
}

// Joining passes by the cool-down but does not end it: the newcomer at index 2 takes over, the
// former active button 0 shows the cool-down, and a press on button 1 is still refused.
TEST_F(PartnerBarTest, AJoinDuringTheCoolDownBecomesActiveAtOnce) {
    bar->addNewPartner(3);
    bar->addNewPartner(5);
    bar->buttonCab(0);
    play(3.05f);
    bar->addNewPartner(7);
    EXPECT_EQ(bar->curSortId, 2);
    EXPECT_TRUE(bar->isCD);
    EXPECT_TRUE(shown(2, "selectImage"));
    EXPECT_TRUE(shown(0, "cdImage"));
    bar->buttonCab(1);  // still cooling down
    EXPECT_EQ(bar->curSortId, 2);
}

// A lone partner is already active, so pressing it is no switch and must not start a cool-down.
TEST_F(PartnerBarTest, TheActiveButtonIgnoresPresses) {
    bar->addNewPartner(3);
    bar->buttonCab(0);
    EXPECT_FALSE(bar->isCD);
}

TEST_F(PartnerBarTest, MorePartnersThanPreparedButtonsStillGetOne) {
    // One more partner than there are prepared buttons. The last index, kPrebuiltButtons, is the
    // first that needs a button made on the spot.
    for (int id = 1; id <= PartnerPanel::kPrebuiltButtons + 1; ++id)
        bar->addNewPartner(id);
    EXPECT_EQ(bar->partnerList.size(), static_cast<size_t>(PartnerPanel::kPrebuiltButtons + 1));
    EXPECT_TRUE(shown(PartnerPanel::kPrebuiltButtons, "selectImage"));
}

}  // namespace
}  // namespace game::testing
