#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

class GroundEdges;

// A cheap look around the hero through the physics queries of the last step: the monsters (and
// their shots) within the steering's reach, and the pickup worth walking to. Its buffers grow to the
// crowd's size once and are reused, so a warm look allocates nothing.
class ThreatLook {
public:
    static constexpr float kPickupReach = 40.f;  // boxes and the special pickups
    static constexpr float kGemReach = 4.f;      // experience and gold: a step aside, not a trip

    // Looks around `hero`; the results hold until the next look. Where the ground ends (`edges`, if it
    // does) counts as a wall of threats, so that the hero is not cornered.
    void look(engine::Vec2 hero, const GroundEdges* edges = nullptr);
    // Where the threats are, relative to the hero.
    std::span<const engine::Vec2> threats() const { return threats_; }
    // Relative to the hero: a treasure box if one is in reach, else the nearest other pickup (gems and
    // gold only when near).
    std::optional<engine::Vec2> pickup() const { return pickup_; }

private:
    void lookAtEdges(engine::Vec2 hero, const GroundEdges& edges);

    std::vector<engine::Collider*> found_;
    std::vector<engine::Vec2> threats_;
    std::optional<engine::Vec2> pickup_;
};

}  // namespace game
