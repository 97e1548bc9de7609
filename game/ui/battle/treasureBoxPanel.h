#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/abilities/ListItemData.h"

namespace game {

// The treasure box: the closed box "boxBg" (tapped at "boxBg/box"), then the contents page
// "boxGoodsBg" with up to three items ("goodsPanel/item0".."2", each with an "image"), the first
// item's detail ("Ability") and the gold ("goldNumText"); "boxGoodsBg/Button" closes it. The battle
// stands still from the box's showing to its closing.
class treasureBoxPanel : public engine::Component {
public:
    static constexpr int kItems = 3;

    engine::EntityRef boxBg;
    engine::EntityRef boxGoodsBg;
    engine::Handle<engine::Button> openBoxBtn;
    engine::Handle<engine::Text> goldNumText;
    engine::EntityRef goodsPanel;
    engine::EntityRef abilityPanel;
    engine::Handle<engine::Button> closeBtn;

    void awake() override;

    // Shows the closed box and pauses the battle.
    void updateList();
    // Opens it: the upgrade model fills and applies the box, the panel shows it and pays its gold.
    void showDetail();
    void closeLay();

    // The gold of a box of `entries` with the base draw `roll` (15 to 24): 20 per entry, and 20 more
    // for the empty box's placeholder.
    static int goldFor(const std::vector<ListItemData>& entries, int roll);

private:
    void init();
    bool isInit_ = false;
    bool opened_ = false;  // this showing's box was opened: a second tap gives nothing more
};

}  // namespace game
