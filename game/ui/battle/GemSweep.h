#pragma once

#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace game {

// The gem to walk to next, of `gems` (relative to the hero): the nearest one on the side where the
// gems lie thickest, so that the hero sweeps through a cluster rather than fetching a lone gem. Each
// gem counts for its side the more the nearer it is; gems with one of `threats` beside them are left
// until the crowd has moved on. None when no gem is free.
std::optional<engine::Vec2> gemSweepTarget(std::span<const engine::Vec2> gems,
                                           std::span<const engine::Vec2> threats = {});

}  // namespace game
