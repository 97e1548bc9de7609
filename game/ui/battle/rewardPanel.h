#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/abilities/ListItemData.h"

namespace game {

// The level-up choice: up to four entries of the upgrade model's offer in the slots
// "Background/Ability1".."4" (children "abilityName", "abilityImage", "abilityText", "abilityLv"), a
// free re-roll "resetBtn" (label "resetBtn/numText"), a re-roll by video "adResetBtn" and the video
// that unlocks the fourth slot, "Background/Ability". The upgrade model activates the panel and hands
// it the offer; a pick hides it, resumes the battle and applies the entry. The re-roll counts hold for
// the whole battle (the panel lives with the battle's scene).
class rewardPanel : public engine::Component {
public:
    static constexpr int kSlots = 4;
    static constexpr int kResets = 2;

    engine::Handle<engine::Button> adBtn;
    engine::Handle<engine::Button> resetBtn;
    std::vector<ListItemData> listData;
    engine::Handle<engine::Button> Ability;  // unlocks the fourth slot by video
    int adResidueNum = kResets;
    int residueNum = kResets;
    engine::Handle<engine::Text> numText;

    void awake() override;
    void update() override;

    void updateLay(const std::vector<ListItemData>& listData2);
    void rankUp1() { pick(0); }
    void rankUp2() { pick(1); }
    void rankUp3() { pick(2); }
    void rankUp4() { pick(3); }
    void ShowReset();
    void ShowAd();
    void addNewOpt();

private:
    void init();
    void pick(int sortId);
    void showResetLabel();
    engine::Entity* slot(int k) const { return slots_[static_cast<size_t>(k)].get(); }

    bool isInit_ = false;
    std::array<engine::EntityRef, kSlots> slots_;
};

}  // namespace game
