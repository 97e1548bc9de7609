#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "game/ui/battle/HazardLook.h"
#include "game/ui/battle/PackLook.h"
#include "game/ui/battle/ThreatLook.h"

namespace engine {
class World;
}

namespace game {

// Plays a battle as a person would, through the same inputs: it steers the joystick's axes (to a
// waiting partner, a treasure box or a pickup, else on a wide circle, always keeping clear of the
// monsters near the hero), presses the level-up offer's best entry, opens and closes boxes, declines
// the revive (it watches no video), and keeps the figures of the run.
class BattleAutopilot : public engine::FrameSystem {
public:
    // The process's memory at the start of a battle minute, beside what the world held then.
    struct MemorySample {
        int minute = 0;
        long residentKiB = -1;  // allocated and resident, mapped files left out; -1 where unknown
        size_t entities = 0;    // live entities, pooled ones included
        int alive = 0;          // monsters active
    };

    static constexpr float kCircleSeconds = 60.f;  // one lap of the steering circle

    bool steer = true;          // off when a player at a window steers
    bool declineRevive = true;  // off when a player at a window answers the revive offer
    bool pressPanels = true;    // off when a player at a window picks and opens boxes
    int peakAlive = 0;          // the most monsters active at once
    int frames = 0;             // frames since the battle started
    int offGroundFrames = 0;    // frames that ended with the hero over no ground tile
    double startedAt = -1.0;    // real seconds at the battle start, -1 before
    std::vector<MemorySample> memoryByMinute;

    BattleAutopilot() = default;
    BattleAutopilot(const BattleAutopilot&) = delete;
    BattleAutopilot& operator=(const BattleAutopilot&) = delete;
    // Lets go of the steering: the hero of a later battle is not pushed by an autopilot that is gone.
    ~BattleAutopilot() override;

    void pollInput() override;
    void lateFrame() override;

    static bool battleRunning();
    // The end panel is open: the battle was won, lost or left.
    static bool battleOver();
    static int aliveMonsters();
    // Battle seconds since the start, with the part of the running second; 0 before a battle.
    static double battleSeconds();
    static bool heroOnGround();
    // The share of the hero's health left, 1 outside a battle.
    static float heroHealth();
    // Where the nearest partner waiting to be rescued stands, relative to the hero, if any.
    static std::optional<engine::Vec2> nearestWaitingPartner();

private:
    engine::Vec2 steering(const engine::World& world);

    ThreatLook look_;
    HazardLook hazards_;
    PackLook pack_;
};

// The end report's fields as the statistics hold them, plus what the run measured: "spawned" (monsters
// handed out), "spawnedByMinute" (the same per battle minute reached), "damageTaken" (health the
// monsters lost to the hero's weapons, which the weapons' "hurtSum" add up to), "otherDamageTaken" (to
// anything else), "partnerDamageTaken" (of that, to each partner's weapon, by the partner's hero id),
// "specialFired" (the monsters' special attacks fired, by monster id and special-skill id),
// "peakAlive", "frames", "offGroundFrames" (frames the hero stood over no tile), "stateHash"
// (battleStateHash as 16 hex digits), "memoryByMinute" (the samples above), "peakResidentKiB" and
// "wallSeconds". A battle that has not ended copies the
// controller's totals first.
nlohmann::ordered_json battleRunReport(const BattleAutopilot& autopilot, double wallSeconds);

}  // namespace game
