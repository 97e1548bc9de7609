#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"

namespace game {

class BattleAutopilot;

// A battle asked for on the command line ("--battle HERO:MAP").
struct BattleRequest {
    int heroId = 0;
    int mapId = 0;
};

// "3:1" as hero 3 on map 1; nothing for anything else (both ids must be positive decimal integers).
std::optional<BattleRequest> parseBattleRequest(std::string_view text);

// Starts the asked-for battle the way the map screen does, once this run has logged in and the tables
// are loaded: sets the profile's hero and map, asks the controller to start and hides the menus.
class BattleLauncher : public engine::FrameSystem {
public:
    // Forgets the stored session token, so that the launcher waits for this run's own login.
    explicit BattleLauncher(BattleRequest request);

    void poll() override;
    bool requested() const { return requested_; }

private:
    BattleRequest request_;
    bool requested_ = false;
};

// The end report's fields as the statistics hold them, plus what the run measured: "spawned" (monsters
// handed out), "spawnedByMinute" (the same per battle minute reached), "peakAlive", "frames",
// "stateHash" (battleStateHash as 16 hex digits) and "wallSeconds". A battle that has not ended copies the
// controller's totals first.
nlohmann::ordered_json battleRunReport(const BattleAutopilot& autopilot, double wallSeconds);
// Writes the report as indented JSON; false with the reason logged when the file cannot be written.
bool writeBattleReport(const std::filesystem::path& path, const nlohmann::ordered_json& report);

}  // namespace game
