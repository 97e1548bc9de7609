// The special pickups' effects: freeze, pepper, magnet, bomb and treasure box.
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/Prop.h"
#include "game/battle/WorldLayers.h"
#include "game/battle/gameManager.h"
#include "game/skills/Skill.h"

namespace game {

namespace {

// Serves both as the name given to the new entity and as the key to find it again, so the two uses
// must stay the same.
constexpr const char* kPepperName = "skill_100";

// The pepper power: skill 100 run on the hero.
SkillDataStruct pepperData() {
    SkillDataStruct data;
    data.skillId = 100;
    data.skillLV = 0;
    data.minAtk = 130.f;
    data.maxAtk = 150.f;
    data.hurtand = 0.15f;
    data.twohurt = 0.01f;
    data.ending = 4.f;
    data.hou = 0.1f;
    data.isStart = true;
    return data;
}

}  // namespace

// Returns one list shared by all pickups and overwritten by the next call, so finish with it
// before casting again. Without a physics world or a hero it is empty, and the freeze and the bomb
// then do nothing.
const std::vector<engine::CastHit>& Prop::monstersNearHero() {
    static std::vector<engine::CastHit> hits;  // main thread only; reused so a cast allocates nothing
    hits.clear();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    Player* target = hero();
    if (physics == nullptr || target == nullptr) return hits;
    // With no direction and zero distance the cast is a plain overlap test around the hero, not
    // around the pickup.
    physics->circleCastAll(target->entity().position().xy(), kAreaRadius, {}, 0.f,
                           engine::Layers::mask(kMonsterLayer), hits);
    return hits;
}

void Prop::frozen(float time) {
    for (const engine::CastHit& hit : monstersNearHero()) {
        if (auto* monster = hit.entity->getComponent<EnemyController>()) monster->frozen(time);
    }
}

// Despite the name, nothing is removed here: each monster in reach takes kBombDamage as a normal
// hit through playHit.
void Prop::destroyAllMonster() {
    for (const engine::CastHit& hit : monstersNearHero()) {
        if (auto* monster = hit.entity->getComponent<EnemyController>()) {
            monster->playHit(kBombDamage, EnemyController::kNormalHit);
        }
    }
}

void Prop::pepperAtk() {
    Player* target = hero();
    if (target == nullptr) return;
    engine::Entity& heroEntity = target->entity();
    // A new pepper replaces a running one: the same entity starts again, so a battle makes it once.
    engine::Entity* pepper = heroEntity.find(kPepperName);
    if (pepper != nullptr) {
        // Switching off first matters: activating an entity that is already active would change
        // nothing, and the old run would go on beside the new one.
        pepper->setActive(false);  // ends the running one's sequences
    } else {
        pepper = engine::Templates::instantiate("Prefabs/Prop/pepper", &heroEntity);
        if (pepper == nullptr) return;
        // Without this name the next pepper would not find the entity and would create a second
        // one.
        pepper->setName(kPepperName);
    }
    pepper->setLocalPosition({0.f, 0.f, 0.f});
    pepper->setActive(true);
    if (auto* skill = pepper->getComponent<Skill>()) skill->Play(100, heroEntity.ref(), pepperData());
}

// Sends all experience lying on the ground to the hero, however far away. Inactive entries are
// waiting in the pool, and those already flying are skipped so that their flight is not restarted.
// Nothing is collected here; that happens through touched after the landing.
void Prop::getAllExp() {
    if (ObjectPool::Instance == nullptr) return;
    for (engine::Entity* e : ObjectPool::Instance->propPool) {
        if (e == nullptr || !e->activeInHierarchy()) continue;
        auto* prop = e->getComponent<Prop>();
        if (prop == nullptr || prop->propData->kind != kExp || prop->isMove) continue;
        prop->flyToHero();
    }
}

void Prop::getTreasureBox() {
    BattleScreen* ui = gameManager::Instance != nullptr ? gameManager::Instance->battleUILogic() : nullptr;
    if (ui != nullptr) ui->showTreasureBox();
}

}  // namespace game
