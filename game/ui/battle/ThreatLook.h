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
// their shots) within the steering's reach, where the ground ends, the nearest monster to hunt and
// the pickup worth walking to. Its buffers grow to the crowd's size once and are reused, so a warm
// look allocates nothing.
class ThreatLook {
public:
    static constexpr float kPickupReach = 40.f;  // boxes and the special pickups
    static constexpr float kGemReach = 15.f;     // experience and gold: swept up when near
    static constexpr float kHuntReach = 40.f;    // monsters farther are not hunted

    // Looks around `hero`; the results hold until the next look. Where the ground ends (`edges`, if it
    // does) counts as walls, so that the hero is not cornered.
    void look(engine::Vec2 hero, const GroundEdges* edges = nullptr);
    // Where the threats are, relative to the hero.
    std::span<const engine::Vec2> threats() const { return threats_; }
    std::span<const engine::Vec2> walls() const { return walls_; }
    // Relative to the hero: a treasure box if one is in reach, else the nearest special pickup, else
    // the next gem or gold of a sweep through the nearby ones.
    std::optional<engine::Vec2> pickup() const { return pickup_; }
    // Relative to the hero, the nearest monster within kHuntReach.
    std::optional<engine::Vec2> prey() const { return prey_; }

private:
    void lookAtEdges(engine::Vec2 hero, const GroundEdges& edges);
    void lookForPrey(engine::Vec2 hero);
    void lookForPickups(engine::Vec2 hero);

    std::vector<engine::Collider*> found_;
    std::vector<engine::Vec2> threats_;
    std::vector<engine::Vec2> walls_;
    std::vector<engine::Vec2> gems_;
    std::optional<engine::Vec2> pickup_;
    std::optional<engine::Vec2> prey_;
};

}  // namespace game
