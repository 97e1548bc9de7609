#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

// Where a pack of fast monsters closes in from (a unit vector from the hero), of `fast` (the fast
// monsters near the hero, relative to it): none while they are too few or come from all round, when
// running away would lead into them.
std::optional<engine::Vec2> packSide(std::span<const engine::Vec2> fast);

// Looks for a fast pack round the hero through the physics queries of the last step. The hero is
// faster than any monster, so it gets away if it leaves before the pack closes in. Its buffers grow
// once and are reused.
class PackLook {
public:
    static constexpr float kReach = 15.f;     // monsters farther are not counted: not yet closing in
    static constexpr float kFastSpeed = 5.f;  // units a second; the hero runs at 10

    void look(engine::Vec2 hero);
    std::optional<engine::Vec2> side() const { return side_; }

private:
    std::vector<engine::Collider*> found_;
    std::vector<engine::Vec2> fast_;
    std::optional<engine::Vec2> side_;
};

}  // namespace game
