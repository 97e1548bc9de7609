#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace game {

class ObjectPool;

// Where the hero should stand to fight the map's boss while one is out: kFightDistance from it, on the
// hero's side. Without a call of its own the hero runs its laps, and a boss slower than the hero
// trails behind them, out of reach of weapons aimed at the nearest monsters.
class BossLook {
public:
    static constexpr float kFightDistance = 7.f;
    static constexpr float kSlack = 1.5f;  // this near that spot the hero is where it should be

    // Relative to the hero: the way to that spot, or nothing when no boss of `bossId` is out in `pool`
    // or the hero stands there already.
    static std::optional<engine::Vec2> fightSpot(engine::Vec2 hero, const ObjectPool* pool, int bossId);
};

}  // namespace game
