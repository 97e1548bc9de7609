#pragma once

namespace game {

// Makes every component of the battle known to templates: the engine's physics, the controller and
// the pools, the battle world and the weapons (the screens have registerBattleUiComponents).
void registerBattleComponents();

}  // namespace game
