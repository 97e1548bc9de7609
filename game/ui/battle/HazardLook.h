#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Entity;
}

namespace game {

class ObjectPool;

// The monsters' telegraphed attacks near the hero, as threats the steering keeps clear of: a beam's
// line while it plays (its warning, then its strike), the shoe's mark until it lifts, and each flying
// shot with where it is heading. They come on top of the threats another look found, so that the
// hero steps off a beam's line or out of the mark instead of walking into it.
class HazardLook {
public:
    static constexpr float kBeamReach = 5.f;       // lines farther above or below the hero do not count
    static constexpr float kBeamPointGap = 1.5f;   // between the threats standing for a line
    static constexpr int kBeamPoints = 3;          // on each side of the hero
    static constexpr float kMarkHalfWidth = 3.5f;  // the shoe's half size as it lands
    static constexpr float kMarkHalfHeight = 2.5f;
    static constexpr float kShotLead = 0.25f;  // seconds ahead a shot's course is looked at
    static constexpr int kShotLeads = 2;

    // Adds the hazards of the special-attack pools of `pool` (none without one) near `hero` to
    // `threats` (relative to the hero, as the steering wants them); the result holds until the next
    // look. `frameSeconds` is the time since the last look, to tell where each shot is going.
    void look(engine::Vec2 hero, std::span<const engine::Vec2> threats, const ObjectPool* pool,
              float frameSeconds);
    std::span<const engine::Vec2> threats() const { return threats_; }

private:
    void addBeam(engine::Vec2 hero, float lineY);
    void addMark(engine::Vec2 hero, engine::Vec2 mark);
    void addShot(engine::Vec2 hero, const engine::Entity& shot, float frameSeconds);

    std::vector<engine::Vec2> threats_;
    // Where each shot was at the last look and at this one.
    std::vector<std::pair<const engine::Entity*, engine::Vec2>> lastShots_;
    std::vector<std::pair<const engine::Entity*, engine::Vec2>> shots_;
};

}  // namespace game
