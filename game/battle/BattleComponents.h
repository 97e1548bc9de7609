#pragma once

namespace game {

// Makes every component of the battle known to templates: the engine's physics, the controller and
// the pools, the battle world, the weapons and the battle screens.
void registerBattleComponents();

}  // namespace game
