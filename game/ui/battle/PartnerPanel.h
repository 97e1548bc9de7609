#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Text.h"
#include "game/skills/PartnerBar.h"

namespace game {

// The partner bar: one button per joined partner, the active one marked; switching to another partner
// starts a 20-second cool-down of game time, counted down on the other buttons.
class PartnerPanel : public engine::Component, public PartnerBar {
public:
    static constexpr int cd = 20;
    // Buttons made when the bar is created, so that joining partners create nothing mid-battle; one per
    // hero other than the battle's own.
    static constexpr int kPrebuiltButtons = 9;

    std::string preItem = "Prefabs/Base/PartnerItem";
    bool isCD = false;
    int cdTime = 0;  // whole seconds of the running cool-down
    float gameTimer = 0.f;
    std::vector<engine::EntityRef> partnerList;  // the joined partners' buttons, in joining order
    int curSortId = 0;
    std::vector<engine::Handle<engine::Text>> timeTextList;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void addNewPartner(int id) override;
    void buttonCab(int id);
    void refreshUI();
    void updateCDTime();

private:
    engine::Entity* makeButton();
    std::vector<engine::EntityRef> spare_;  // made and not yet given to a partner
};

}  // namespace game
