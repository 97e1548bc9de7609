/*
 * Finds targets by asking the physics world for monster colliders in a circle, then picks the
 * nearest or a random one. Both searches refill one shared buffer through monstersIn, so its list
 * must be used before the next search.
 */
#include "game/abilities/WeaponAim.h"

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/abilities/WeaponServices.h"

namespace game {

const std::vector<engine::Collider*>& monstersIn(engine::Vec2 center, float radius) {
    std::vector<engine::Collider*>& found = WeaponServices::Instance().found;
    found.clear();
    // Without a physics world the list stays empty, and both searches answer none.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::current())
        physics->overlapCircle(center, radius, engine::Layers::mask(kMonsterSearchLayer), found);
    return found;
}

std::optional<engine::Vec3> nearestMonster(engine::Vec2 center, float radius) {
    std::optional<engine::Vec3> best;
    float bestDistance = 0.f;
    for (engine::Collider* collider : monstersIn(center, radius)) {
        engine::Vec3 at = collider->entity().position();
        // Squared distances rank alike without a root. They are measured to the monster's
        // position, which may lie outside the circle its collider touches.
        float distance = (at.xy() - center).sqrLength();
        if (!best || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<engine::Vec3> randomMonster(engine::Vec2 center, float radius) {
    const std::vector<engine::Collider*>& found = monstersIn(center, radius);
    // Returns before the draw, so an empty search uses up no random number.
    if (found.empty()) return std::nullopt;
    int pick = engine::World::current().random.range(0, static_cast<int>(found.size()));
    return found[static_cast<size_t>(pick)]->entity().position();
}

}  // namespace game
