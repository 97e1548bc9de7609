#pragma once

namespace game {

// Makes the battle screen's components known to templates.
void registerBattleUiComponents();

}  // namespace game
