#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/MapLevelClass.h"
#include "game/data/MonsterClass.h"
#include "game/data/PropClass.h"

namespace server {

// What a map's waves can bring by each second of a battle, as the wave director schedules them.
struct WaveLimits {
    std::vector<int64_t> monstersBy;  // [t]: monsters spawned in seconds 1 to t, run packs included
    std::vector<int64_t> dropGoldBy;  // [t]: the gold their drops can hold at most
    std::optional<int> bossSecond;    // the first second the map's boss is on the ground
};

// Runs the schedule of a map's wave rows (minute rows with their lists filled) for `seconds`,
// with each minute's per-monster caps, and counts what could be slain and what it could drop.
WaveLimits waveLimits(const std::vector<game::MapLevelClass>& rows,
                      const std::vector<game::MonsterClass>& monsters,
                      const std::vector<game::PropClass>& props, int bossId, int seconds);

}  // namespace server
