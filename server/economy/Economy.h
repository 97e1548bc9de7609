#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/AbilityClass.h"
#include "game/data/HeroClass.h"
#include "game/data/Result.h"
#include "game/data/TalentClass.h"
#include "server/economy/WaveLimits.h"

namespace server {

struct AchievementRule {
    enum class When { Win, TotalKills, BattleKills, HeroLv, Partners, BossOfMap };
    int id = 0;
    When when = When::Win;
    int64_t atLeast = 0;
    int map = 0;
    int64_t gold = 0;
    std::vector<int> heroes;
    std::vector<int> abilities;
    std::vector<int> passives;
};

// What a battle report may claim. Kills and the gold of kills are bounded by what the map's waves
// can bring in the time reported (WaveLimits); the rest are the economy file's figures.
struct BattleLimits {
    int maxLiveTime = 840;
    // Gold that does not drop from the waves' monsters (destructibles, partners, skills, boxes).
    int64_t goldPerSecond = 0;
    int64_t goldAllowance = 0;
    // The drop gold of the waves, as a percentage, with the largest gold bonus a battle can have.
    int64_t killGoldPercent = 100;
    // Monsters outside the counted waves (partners' guard rings).
    int64_t killAllowance = 0;
    int maxHeroLv = 0;
    int64_t maxSkillPerSecond = 0;
    int64_t clockSlackSeconds = 0;
};

// The numbers of the economy (content/server/economy.json) and the shared tables they price from.
struct Economy {
    int64_t startingGold = 0;
    std::vector<int> starterHeroes;
    std::set<int> heroesForGold;
    std::vector<int> starterMaps;
    std::vector<std::pair<int, int64_t>> headImages;  // id and price, in display order
    std::vector<int> starterHeadImages;
    std::string welcomeTitle;
    std::string welcomeContent;
    int64_t welcomeGold = 0;
    int64_t mailSeconds = 0;
    std::string defaultNickname;
    size_t nicknameMin = 1;
    size_t nicknameMax = 6;
    std::vector<std::string> forbiddenWords;
    int goldAdId = 1;
    int64_t adGold = 0;
    int adGoldPerDay = 0;
    int64_t adCooldownSeconds = 0;
    // How much sooner than the cool-down a report may arrive: the client times the cool-down from
    // the video's end, and the previous report may have been slower on its way than this one.
    int64_t adLatencyAllowanceSeconds = 0;
    std::set<int> adPurposes;
    // Videos that let the next battle be played with a hero, or on a map, the player does not own.
    int heroTrialAdId = 3;
    int mapTrialAdId = 4;
    int64_t dayStartsAtUtcHour = 0;
    int rankingSize = 50;
    std::vector<int> starterAbilities;
    std::vector<int> starterPassives;
    BattleLimits battle;
    std::vector<AchievementRule> achievements;

    // The tables, in file order.
    std::vector<game::HeroClass> heroes;
    std::vector<game::TalentClass> talents;
    std::vector<game::AbilityClass> abilities;
    std::set<int> mapIds;
    std::map<int, WaveLimits> waves;  // by map id
    std::set<int> passiveIds;
    std::set<int> propIds;

    const game::HeroClass* hero(int id) const;
    const game::TalentClass* talent(int id) const;
    bool abilityExists(int id) const;
    std::optional<int64_t> headImagePrice(int id) const;
    // The map after `mapId` in the map table, if any.
    std::optional<int> nextMap(int mapId) const;
    // The server's day number of a moment (seconds since 1970), for the daily video limit.
    int64_t dayOf(int64_t now) const;
};

// Reads economy.json and the tables under `contentDir`; the error names the file and the problem.
game::Result<Economy> loadEconomy(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& economyFile);

}  // namespace server
