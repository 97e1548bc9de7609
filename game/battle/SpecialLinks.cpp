/*
 * Gives the special attacks access to the hero, the monsters, the buffs, the pool and the visible
 * area, fetching each from its current owner on every call. It holds no state, so one shared
 * object serves successive battles. The screen queries turn pixel corners into world positions at
 * the hero's depth. Without a battle or a main camera, queries return null or zero values and most
 * actions do nothing.
 */
#include "game/battle/SpecialLinks.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "game/battle/BuffManager.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"

namespace game {

namespace {

Player* player() {
    return gameManager::Instance != nullptr ? gameManager::Instance->playerLogic() : nullptr;
}

// The camera's depth distance to the hero's plane.
float heroDepth() {
    // ScreenToWorldPoint takes a distance from the camera as its z. Under a perspective camera the
    // visible area grows with that distance, so it has to be measured at the plane the hero is on.
    const engine::Camera* camera = engine::Camera::main();
    const Player* p = player();
    if (camera == nullptr || p == nullptr) return 0.f;
    return std::abs(camera->entity().position().z - p->entity().position().z);
}

}  // namespace

engine::Entity* SpecialLinks::hero() const {
    Player* p = player();
    return p != nullptr ? &p->entity() : nullptr;
}

engine::Entity* SpecialLinks::takeSpecial(std::string_view name) {
    return ObjectPool::Instance != nullptr ? ObjectPool::Instance->GetSpecialSkillObj(name) : nullptr;
}

void SpecialLinks::releaseSpecial(engine::Entity& entity) {
    ObjectPool::ReturnObject(entity);
}

void SpecialLinks::hurtHero(float damage) {
    if (Player* p = player()) p->printPlayerHp(damage);
}

float SpecialLinks::heroHealth() const {
    const Player* p = player();
    // Without a hero the health reads 0, the same as for a hero with none left.
    return p != nullptr ? p->curHp : 0.f;
}

void SpecialLinks::hitMonster(engine::Entity& monster, float damage) {
    if (auto* enemy = monster.getComponent<EnemyController>())
        enemy->playHit(damage, EnemyController::kNormalHit);
}

void SpecialLinks::buffHero(HeroBuff buff, float seconds, float value) {
    // Converted by number, so HeroBuff and BuffType must give the same values to the same buffs;
    // renumbering one alone would apply the wrong buff.
    const auto type = static_cast<BuffType>(static_cast<int>(buff));
    BuffManager::Instance().AddBuff(type, BuffBase(type, seconds, value));
}

engine::Vec2 SpecialLinks::screenOrigin() const {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return {};
    // Pixel (0, 0) is the corner from which screenSize measures.
    return camera->ScreenToWorldPoint({0.f, 0.f, heroDepth()}).xy();
}

engine::Vec2 SpecialLinks::screenSize() const {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return {};
    const engine::Vec2 pixels = engine::RenderBackend::active().outputSize();
    const engine::Vec2 corner = camera->ScreenToWorldPoint({pixels.x, pixels.y, heroDepth()}).xy();
    // The opposite corner minus the origin gives the extent in world units, so both corners must
    // use the same depth.
    return corner - screenOrigin();
}

SpecialLinks& SpecialLinks::shared() {
    static SpecialLinks links;  // stateless: every call looks the battle up afresh
    return links;
}

}  // namespace game
