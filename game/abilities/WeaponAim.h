#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

// The physics layer monsters lie on, which every weapon's search reads.
inline constexpr const char* kMonsterSearchLayer = "Monster";

// One circle query of the monster layer: the monsters' colliders touching the circle, in the query's
// order, in the buffer every query reuses (valid until the next query).
const std::vector<engine::Collider*>& monstersIn(engine::Vec2 center, float radius);
// One circle query of the monster layer around `center`. The nearest monster's position (the first
// of smallest distance, in the query's order), or none when the circle holds no monster.
std::optional<engine::Vec3> nearestMonster(engine::Vec2 center, float radius);
// One circle query; a monster chosen uniformly among those found, or none.
std::optional<engine::Vec3> randomMonster(engine::Vec2 center, float radius);

}  // namespace game
