#pragma once

#include <functional>

namespace game {

// The stand-in SDK answers later, on the main thread: `call` runs after `seconds` of real time (it
// also runs while the game is paused), from a persistent host entity.
void afterRealtime(float seconds, std::function<void()> call);

}  // namespace game
