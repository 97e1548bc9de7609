#pragma once

namespace game {

// Makes the game's components known to templates (after the engine's own) and connects the hooks
// through which the lower parts reach the higher ones: the entry component's start-up steps. The
// program and the tests call it before the first scene.
void registerGameComponents();

}  // namespace game
