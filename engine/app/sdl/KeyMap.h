#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/Input.h"

namespace engine {

// The game's key for an SDL key, nullopt for keys the game does not read.
std::optional<Key> keyFromSdl(SDL_Keycode code);
// Gamepad buttons that stand in for keys (d-pad for arrows, A for Enter, B and Back for Escape).
std::optional<Key> keyFromControllerButton(Uint8 button);

}  // namespace engine
