/*
 * Tests a finished battle against each achievement rule in the economy and collects those it
 * meets, in the economy's order.
 */
#include "server/economy/Achievements.h"

namespace server {
namespace {

bool met(const AchievementRule& rule, const Economy& e, const BattleResult& b, int64_t totalKills) {
    using W = AchievementRule::When;
    switch (rule.when) {
        case W::Win:
            // Killing the boss wins at any time; otherwise the player must last the full
            // maxLiveTime.
            return b.isKillBoss || b.liveTime >= e.battle.maxLiveTime;
        case W::TotalKills:
            return totalKills >= rule.atLeast;
        case W::BattleKills:
            return b.killNum >= rule.atLeast;
        case W::HeroLv:
            return b.heroLv >= rule.atLeast;
        case W::Partners:
            return static_cast<int64_t>(b.partners.size()) >= rule.atLeast;
        case W::BossOfMap:
            // Thresholds play no part here: the boss must fall on the very map the rule names.
            return b.isKillBoss && b.mapId == rule.map;
    }
    return false;
}

}  // namespace

std::vector<const AchievementRule*> achievementsMet(const Economy& economy, const BattleResult& battle,
                                                    int64_t totalKills) {
    std::vector<const AchievementRule*> out;
    for (const auto& rule : economy.achievements) {
        // The pointers refer into economy.achievements, so they stay valid only while that list
        // lives unchanged.
        if (met(rule, economy, battle, totalKills)) out.push_back(&rule);
    }
    return out;
}

}  // namespace server
