#pragma once

namespace game {

// Makes the game's components known to templates (after the engine's own).
void registerGameComponents();

}  // namespace game
