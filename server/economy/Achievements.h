#pragma once

#include <vector>

#include "server/economy/BattleReport.h"
#include "server/economy/Economy.h"

namespace server {

// The achievement rules a battle meets, given the kills counted over all battles including it.
std::vector<const AchievementRule*> achievementsMet(const Economy& economy, const BattleResult& battle,
                                                    int64_t totalKills);

}  // namespace server
