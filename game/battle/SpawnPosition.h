#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

// Where an ordinary spawn appears, by the map's ground shape (`newg`): on the vertical strip (3) at
// x = +5 or -5 and 50 above or below the hero; on the horizontal strip (2) 60 to 69 to the hero's left
// or right with y from -25 to 24; elsewhere `dis` from the hero in a whole-degree direction.
engine::Vec3 spawnPosition(int newg, engine::Vec3 hero, float dis, engine::Random& random);

}  // namespace game
