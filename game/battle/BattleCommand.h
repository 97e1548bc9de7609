#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "game/data/AbilityClass.h"
#include "game/data/Result.h"

namespace game {

// A weapon owned from the start of a development battle ("--weapons ID[:LV],...").
struct WeaponGrant {
    int id = 0;
    int level = 1;
    bool operator==(const WeaponGrant&) const = default;
};

// A battle asked for on the command line ("--battle HERO:MAP").
struct BattleRequest {
    int heroId = 0;
    int mapId = 0;
    std::vector<WeaponGrant> weapons;  // granted once the battle has started, in this order
    int skillLevel = 0;                // the hero's skill raised to this level once it starts; 0 leaves it
    int startAt = 0;  // battle second the clock and the wave schedule start from; 0 is the normal start
};

// "3:1" as hero 3 on map 1; nothing for anything else (both ids must be positive decimal integers).
std::optional<BattleRequest> parseBattleRequest(std::string_view text);

// "3:6,21,12:2": weapon ids of the weapon table, base or evolved, each with a level from 1 to its
// record's lvmax (1 when left out). The error names the item at fault and why.
Result<std::vector<WeaponGrant>> parseWeaponGrants(std::string_view text,
                                                   const std::vector<AbilityClass>& weapons);

// "--skill-level 3": a skill level from 1 to 4; nothing for anything else.
std::optional<int> parseSkillLevel(std::string_view text);

// "--start-at 700": a battle second from 1 to the last before the battle's end; nothing for anything
// else.
std::optional<int> parseStartSecond(std::string_view text);

// Starts the asked-for battle the way the map screen does, once this run has logged in and the tables
// are loaded: sets the profile's hero and map, asks the controller to start and hides the menus.
class BattleLauncher : public engine::FrameSystem {
public:
    // Forgets the stored session token, so that the launcher waits for this run's own login.
    explicit BattleLauncher(BattleRequest request);

    void poll() override;
    bool requested() const { return requested_; }

private:
    // Once the battle has set the hero up and its wave schedule is loaded: the asked-for start second,
    // the asked-for weapons, through the upgrade model, and the asked-for skill level, through the
    // hero's own levels that raise it.
    void grantWeapons();

    BattleRequest request_;
    bool requested_ = false;
    bool granted_ = false;
};

// Writes the report as indented JSON; false with the reason logged when the file cannot be written.
bool writeBattleReport(const std::filesystem::path& path, const nlohmann::ordered_json& report);

}  // namespace game
