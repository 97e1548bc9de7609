/*
 * Registers the eight component types of the battle screen, each under a string equal to its class
 * name.
 */
#include "game/ui/battle/BattleUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/PartnerPanel.h"
#include "game/ui/battle/battlePauseUI.h"
#include "game/ui/battle/gameOverPanel.h"
#include "game/ui/battle/heroSkillPanel.h"
#include "game/ui/battle/rewardPanel.h"
#include "game/ui/battle/treasureBoxPanel.h"
#include "game/ui/battle/upPanel.h"

namespace game {

void registerBattleUiComponents() {
    engine::ComponentRegistry::add<BattleUI>("BattleUI");
    engine::ComponentRegistry::add<upPanel>("upPanel");
    engine::ComponentRegistry::add<heroSkillPanel>("heroSkillPanel");
    // The one entry here that also exposes a field. The string is the key for the data and the
    // member pointer says where the value goes, so renaming the member does not rename the key.
    engine::ComponentRegistry::add<PartnerPanel>("PartnerPanel").field("preItem", &PartnerPanel::preItem);
    engine::ComponentRegistry::add<rewardPanel>("rewardPanel");
    engine::ComponentRegistry::add<treasureBoxPanel>("treasureBoxPanel");
    engine::ComponentRegistry::add<battlePauseUI>("battlePauseUI");
    engine::ComponentRegistry::add<gameOverPanel>("gameOverPanel");
}

}  // namespace game
