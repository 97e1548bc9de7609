// The treasure box of a running battle: closed box, contents with their gold, closing.

#include <gtest/gtest.h>

#include "game/abilities/AbilityManager.h"
#include "game/battle/BattleScreen.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/treasureBoxPanel.h"
#include "tests/game/ui/battle/PanelFixture.h"

namespace game::testing {
namespace {

TEST(TreasureBoxGold, TwentyAnEntryAndTwentyMoreForTheEmptyBox) {
    const struct {
        std::vector<ListItemData> entries;
        int roll;
        int gold;
    } cases[] = {
        {{{0, 1, 1, 2}}, 15, 35},
        {{{0, 1, 1, 2}, {0, 3, 2, 1}}, 15, 55},
        {{{0, 1, 1, 2}, {0, 3, 2, 1}}, 24, 64},
        {{{0, 10, 4, 1}}, 15, 55},  // the placeholder pays like two entries
        {{{0, 10, 4, 1}}, 24, 64},
        {{{0, 10, 2, 1}}, 20, 60},  // passive 10 counts as the placeholder too
        {{{0, 10, 1, 1}}, 20, 40},  // weapon 10 does not
        {{{0, 2, 3, 1}, {0, 3, 1, 3}, {0, 1, 2, 2}}, 20, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(treasureBoxPanel::goldFor(c.entries, c.roll), c.gold) << c.entries.size() << " " << c.roll;
}

class TreasureBoxPanelTest : public PanelTest {};

TEST_F(TreasureBoxPanelTest, TheBoxPausesOpensPaysItsGoldAndCloses) {
    gm->battleUILogic()->showTreasureBox();
    EXPECT_TRUE(shown("treasureBoxPanel"));
    EXPECT_TRUE(shown("treasureBoxPanel/boxBg"));
    EXPECT_FALSE(shown("treasureBoxPanel/boxGoodsBg"));
    EXPECT_EQ(timeScale(), 0.f);

    const int goldBefore = gm->oneGameGoldNum;
    press("treasureBoxPanel/boxBg/box");
    EXPECT_FALSE(shown("treasureBoxPanel/boxBg"));
    EXPECT_TRUE(shown("treasureBoxPanel/boxGoodsBg"));
    const int paid = gm->oneGameGoldNum - goldBefore;
    EXPECT_EQ(textAt("treasureBoxPanel/boxGoodsBg/goldNumText"), "x" + std::to_string(paid));
    EXPECT_GE(paid, 35);
    EXPECT_LE(paid, 84);
    int items = 0;
    for (int i = 0; i < 3; ++i)
        items += shown("treasureBoxPanel/boxGoodsBg/goodsPanel/item" + std::to_string(i)) ? 1 : 0;
    EXPECT_GE(items, 1);
    EXPECT_GE(paid, 15 + 20 * items);
    // The first item's detail names it; the hero owned only its whip, so the box raised it.
    EXPECT_EQ(spriteAt("treasureBoxPanel/boxGoodsBg/goodsPanel/item0/image"),
              spriteAt("treasureBoxPanel/boxGoodsBg/Ability/abilityImage"));
    EXPECT_FALSE(textAt("treasureBoxPanel/boxGoodsBg/Ability/abilityName").empty());
    EXPECT_EQ(timeScale(), 0.f);

    press("treasureBoxPanel/boxBg/box");  // gone from the screen; a stray press pays nothing more
    EXPECT_EQ(gm->oneGameGoldNum - goldBefore, paid);

    press("treasureBoxPanel/boxGoodsBg/Button");
    EXPECT_FALSE(shown("treasureBoxPanel"));
    EXPECT_EQ(timeScale(), 1.f);

    // The next box starts closed again.
    gm->battleUILogic()->showTreasureBox();
    EXPECT_TRUE(shown("treasureBoxPanel/boxBg"));
    EXPECT_FALSE(shown("treasureBoxPanel/boxGoodsBg"));
}

TEST_F(TreasureBoxPanelTest, AnEmptyBoxShowsThePlaceholderAndPaysForIt) {
    // Nothing to evolve, nothing below its top level, and no candidate left to draw.
    AbilityManager& model = AbilityManager::Instance();
    model.abilityDic.clear();
    model.abilityDic.set(23, 6);  // the laurel has no evolved form
    model.baseAbilityLuckDic.clear();
    const int goldBefore = gm->oneGameGoldNum;
    gm->battleUILogic()->showTreasureBox();
    press("treasureBoxPanel/boxBg/box");
    const int paid = gm->oneGameGoldNum - goldBefore;
    int items = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string item = "treasureBoxPanel/boxGoodsBg/goodsPanel/item" + std::to_string(i);
        if (!shown(item)) continue;
        ++items;
        EXPECT_EQ(spriteAt(item + "/image"), "Sprite2D/Ability_Spr/smallSpr/abilities10");
    }
    ASSERT_GE(items, 1);
    // 15 to 24, and 40 for each placeholder: one of them pays 55 to 64.
    EXPECT_GE(paid, 15 + 40 * items);
    EXPECT_LE(paid, 24 + 40 * items);
    EXPECT_EQ(textAt("treasureBoxPanel/boxGoodsBg/Ability/abilityName"),
              DbManager::Instance().getPassiveDataById(10)->name);
}

}  // namespace
}  // namespace game::testing
