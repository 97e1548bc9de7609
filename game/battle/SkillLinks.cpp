/*
 * Passes skill requests on to the running battle, finding the hero through the game controller and
 * a monster's behaviour through its EnemyController component. It keeps no state, so nothing goes
 * stale between battles. When the controller, the hero, the pool or the component is absent,
 * queries return null or a default and actions do nothing.
 */
#include "game/battle/SkillLinks.h"

#include "engine/core/Entity.h"
#include "engine/render/Animator.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"

namespace game {

namespace {

Player* player() {
    return gameManager::Instance != nullptr ? gameManager::Instance->playerLogic() : nullptr;
}

}  // namespace

engine::Entity* SkillLinks::hero() const {
    Player* p = player();
    return p != nullptr ? &p->entity() : nullptr;
}

// The entity that carries the animator, which may differ from the hero's own entity.
engine::Entity* SkillLinks::heroBody() const {
    Player* p = player();
    return p != nullptr && p->anim != nullptr ? &p->anim->entity() : nullptr;
}

// Falls back to pointing right, so a caller gets a usable direction, never a zero vector, when
// there is no hero.
engine::Vec2 SkillLinks::heroDirection() const {
    Player* p = player();
    return p != nullptr ? p->dirVec : engine::Vec2{1.f, 0.f};
}

void SkillLinks::hitBySkill(engine::Entity& monster, const SkillDataStruct& data, engine::Vec3 origin) {
    if (auto* enemy = monster.getComponent<EnemyController>()) enemy->takeSkillHit(data, origin);
}

void SkillLinks::freeze(engine::Entity& monster, float seconds) {
    if (auto* enemy = monster.getComponent<EnemyController>()) enemy->frozen(seconds);
}

void SkillLinks::specialMove(engine::Entity& monster, engine::Vec3 point, int type) {
    if (auto* enemy = monster.getComponent<EnemyController>()) enemy->setSpecailMove(point, type);
}

void SkillLinks::dropPickup(int propId, engine::Vec3 at) {
    if (ObjectPool::Instance == nullptr) return;
    if (engine::Entity* prop = ObjectPool::Instance->GetPropObject(propId)) {
        // Placed before it is activated, so the pickup does not become active at its previous
        // position.
        prop->setPosition(at);
        prop->setActive(true);
    }
}

SkillLinks& SkillLinks::shared() {
    static SkillLinks links;  // stateless: every call looks the battle up afresh
    return links;
}

}  // namespace game
