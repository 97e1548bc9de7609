#include "game/ui/battle/ThreatLook.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/Prop.h"
#include "game/battle/WorldLayers.h"
#include "game/ui/battle/AutopilotSteering.h"

namespace game {

void ThreatLook::look(engine::Vec2 hero) {
    threats_.clear();
    pickup_.reset();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    if (physics == nullptr) return;
    physics->overlapCircle(hero, steering::kThreatReach, engine::Layers::mask(kMonsterLayer), found_);
    for (engine::Collider* collider : found_)
        threats_.push_back(collider->entity().position().xy() - hero);

    physics->overlapCircle(hero, kPickupReach, engine::Layers::mask(kPropLayer), found_);
    float nearest = 0.f;
    bool box = false;
    for (engine::Collider* collider : found_) {
        const Prop* prop = collider->entity().getComponent<Prop>();
        if (prop == nullptr || prop->isMove) continue;  // already flying to the hero
        const bool isBox = prop->propData->kind == Prop::kTreasureBox;
        const engine::Vec2 at = collider->entity().position().xy() - hero;
        const float distance = at.sqrLength();
        if (pickup_ && ((box && !isBox) || (box == isBox && distance >= nearest))) continue;
        pickup_ = at;
        nearest = distance;
        box = isBox;
    }
}

}  // namespace game
