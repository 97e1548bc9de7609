/*
 * Answers the partners' questions about the battle and passes on their requests by going through
 * the controller, wave director, object pool or battle screen at the moment of the call. Nothing
 * is cached here. Where the controller, hero, pool or screen is absent, queries give zero, an
 * empty value or nullptr and commands do nothing.
 */
#include "game/battle/PartnerLinks.h"

#include "engine/core/Entity.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/Prop.h"
#include "game/battle/gameManager.h"

namespace game {

namespace {

// Null without a controller, and possibly null with one, so each caller tests the result.
Player* player() {
    return gameManager::Instance ? gameManager::Instance->playerLogic() : nullptr;
}

}  // namespace

engine::Entity* PartnerLinks::hero() const {
    return gameManager::Instance ? gameManager::Instance->player.get() : nullptr;
}

int PartnerLinks::heroId() const {
    return gameManager::Instance ? gameManager::Instance->heroId : 0;
}

float PartnerLinks::heroSpeed() const {
    const Player* p = player();
    return p ? p->Speed : 0.f;
}

Vector2Int PartnerLinks::heroCell() const {
    const Player* p = player();
    return p ? p->getMapVec() : Vector2Int{};
}

int PartnerLinks::groundShape() const {
    return gameManager::Instance ? gameManager::Instance->curMapDB.newg : 0;
}

void PartnerLinks::ringWithGuards(int monsterId, int num, engine::Vec3 at) {
    MapLevelManager::Instance().createCirCleMonsterForever(monsterId, num, at);
}

// Position comes before activation so that the pickup never wakes at its last resting place. The
// radius follows activation, so it has the last word over anything waking up sets.
void PartnerLinks::dropPickup(int propId, engine::Vec3 at, float radius) {
    engine::Entity* pickup = ObjectPool::Instance ? ObjectPool::Instance->GetPropObject(propId) : nullptr;
    if (pickup == nullptr) return;
    pickup->setPosition(at);
    pickup->setActive(true);
    if (auto* prop = pickup->getComponent<Prop>()) prop->setRadius(radius);
}

void PartnerLinks::returnWeaponEntities(int abilityId) {
    if (ObjectPool::Instance) ObjectPool::Instance->AllReturnObjectAbility(abilityId);
}

engine::EntityRef PartnerLinks::joystick(int slot) const {
    if (!gameManager::Instance) return {};
    const auto& table = gameManager::Instance->joyDic;
    // A lookup that adds no entry matters here: an empty one would make addJoystick treat the slot
    // as taken.
    auto it = table.find(slot);
    return it == table.end() ? engine::EntityRef{} : it->second;
}

// The first stick to claim a slot keeps it; later calls for that slot change nothing.
void PartnerLinks::addJoystick(int slot, engine::EntityRef stick) {
    if (gameManager::Instance && !gameManager::Instance->joyDic.contains(slot))
        gameManager::Instance->joyDic[slot] = stick;
}

engine::Entity* PartnerLinks::partnerTip() const {
    BattleScreen* ui = gameManager::Instance ? gameManager::Instance->battleUILogic() : nullptr;
    return ui ? ui->getPartnerTip() : nullptr;
}

PartnerLinks& PartnerLinks::shared() {
    static PartnerLinks links;  // stateless: every call looks the battle up afresh
    return links;
}

}  // namespace game
