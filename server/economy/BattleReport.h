#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/Result.h"
#include "server/economy/Economy.h"
#include "server/http/Fields.h"
#include "server/http/Outcome.h"

namespace server {

// An end-of-battle report that passed the checks.
struct BattleResult {
    int mapId = 0;
    int heroId = 0;
    int heroLv = 0;
    int64_t liveTime = 0;
    int64_t money = 0;
    int64_t killNum = 0;
    std::vector<int> partners;
    std::vector<int> abilityIds;
    std::vector<int> passiveIds;
    std::vector<int> propIds;  // collected at least once
    bool isKillBoss = false;
    // The battle it ends, as its start reply named it; older clients name none.
    std::optional<int64_t> battleId;
};

// Reads the report's fields and checks that it could have happened: known ids, a live time within
// the battle length, a boss kill no sooner than the map's waves bring the boss, kills and gold no
// more than its waves can bring and drop in the time played, skill uses bounded by it. Malformed
// fields answer 2009 (HTTP 400), implausible values 2017. Ownership and the wall clock are the
// route's to check.
game::Result<BattleResult, ApiError> readBattleReport(const Fields& fields, const Economy& economy);

}  // namespace server
