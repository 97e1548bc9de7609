/*
 * Runs a pickup from the moment it gets its table record to the moment its effect is applied.
 * Trigger contacts arrive at touched, which either starts a flight towards the hero or, when the
 * hero is close enough, collects on the spot. The isMove flag joins the two: it blocks contacts
 * during a flight, and the flight's end clears it so that the next contact decides again. Because
 * propData points at a shared record or at kNoProp, it can be read without a null check.
 */
#include "game/battle/Prop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/battle/Bonuses.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/tables/DbManager.h"

namespace game {

const PropClass Prop::kNoProp;

void Prop::setData(int propId) {
    // The table's own record (the tables never change once loaded): copying its texts would allocate on
    // every hand-out.
    const PropClass* record = DbManager::Instance().getPropDataById(propId);
    propData = record != nullptr ? record : &kNoProp;
    spriteRenderer = entity().getComponent<engine::Sprite>();
    const std::string* icon =
        ObjectPool::Instance != nullptr ? ObjectPool::Instance->propSprite(propId) : nullptr;
    if (spriteRenderer != nullptr && icon != nullptr) spriteRenderer->sprite = *icon;
    // The talent widens the trigger, not getRange: a pick_region of 0.5 turns the base radius of 3
    // into 4.5, while collecting still needs the hero within 1.
    setRadius(baseRadius * static_cast<float>(1.0 + boughtTalents().pick_region));
}

void Prop::setRadius(float curRadius) {
    if (engine::CircleCollider* circle = trigger()) circle->radius = curRadius;
}

engine::CircleCollider* Prop::trigger() {
    return entity().getComponent<engine::CircleCollider>();
}

bool Prop::isExp(const engine::Entity& e) {
    auto* prop = e.getComponent<Prop>();
    return prop != nullptr && prop->propData->kind == kExp;
}

void Prop::onEnable() {
    isMove = false;
    if (player == nullptr && gameManager::Instance != nullptr) player = gameManager::Instance->playerLogic();
}

void Prop::onDisable() {
    // A pickup taken back mid-flight must not be dragged on after its next hand-out.
    engine::World::current().tweens().kill(flight_);
    isMove = false;
}

// Looks the hero up again if the controller was not there yet when the pickup was enabled. It can
// still return null, so callers check.
Player* Prop::hero() {
    if (player == nullptr && gameManager::Instance != nullptr) player = gameManager::Instance->playerLogic();
    return player;
}

void Prop::touched(engine::Entity& other) {
    if (isMove || !(other.compareTag("character") || other.compareTag("partner"))) return;
    Player* target = hero();
    if (target == nullptr) return;
    // Only the distance in the ground plane counts; a difference in z would otherwise keep a
    // pickup from being collected.
    float d = (target->entity().position().xy() - entity().position().xy()).length();
    if (d > getRange) {
        flyToHero();
    } else {
        collect();
    }
}

void Prop::flyToHero() {
    Player* target = hero();
    if (target == nullptr) return;
    engine::Vec3 to = target->entity().position();
    float d = (to.xy() - entity().position().xy()).length();
    isMove = true;
    auto& tweens = engine::World::current().tweens();
    tweens.kill(flight_);
    // A distance of 30 takes 0.3 seconds; 250 would take 2.5 but is capped at 1, so distant
    // pickups fly faster. The target is fixed at the start: if the hero has moved on by the
    // landing, the next contact starts another flight.
    flight_ = tweens.move(entity().ref(), to, std::min(d / kFlightUnitsPerSecond, 1.f))
                  .setEase(engine::Ease::Linear)
                  .onComplete([this] { setMoveEnd(); })
                  .setOwner(entity().ref());
}

// Called only from touched, which has already found a hero, so target is used unchecked.
// Experience is left out of the pickup statistics; the other kinds are counted by id.
void Prop::collect() {
    int id = propData->id;
    if (propData->kind != kExp) StatisticsManager::Instance().updateProp(id);
    Player* target = hero();
    switch (propData->kind) {
        case kExp:
            target->levelUp(static_cast<float>(propData->number));
            break;
        case kGold:
            if (gameManager::Instance != nullptr) gameManager::Instance->addGold(propData->number);
            break;
        case kHeal:
            target->AddHp(static_cast<float>(propData->number));
            break;
        case kFreeze:
            frozen(static_cast<float>(propData->number));
            break;
        case kPepper:
            pepperAtk();
            break;
        case kMagnet:
            getAllExp();
            break;
        case kLuck:
            target->AddLuck(propData->number);
            break;
        case kBomb:
            destroyAllMonster();
            break;
        case kTreasureBox:
            getTreasureBox();
            break;
        default:
            engine::Log::info("get propId ===  {}", id);
            break;
    }
    entity().setActive(false);
}

}  // namespace game
