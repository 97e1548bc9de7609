#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/abilities/ListItemData.h"

namespace game {

// Stand-in until the level-up choice panel is built: it keeps the offer it is handed and logs it. The
// upgrade model activates the panel before handing it an offer; whoever picks (the headless autopilot,
// for now) hides it, resumes the battle and calls AbilityManager::switchAbility.
class rewardPanel : public engine::Component {
public:
    std::vector<ListItemData> listData;

    void updateLay(const std::vector<ListItemData>& listData2);
};

}  // namespace game
