#pragma once

#include <cstdint>

namespace game {

// A fingerprint of the running battle, bit for bit: FNV-1a over the hero's position and health, then
// every pooled monster in pool order (whether active; if so, its position and health). Two runs of
// one build with the same seed and input give the same value; 0 when no battle runs.
uint64_t battleStateHash();

}  // namespace game
