// What touches a monster: the hero (contact damage) and the weapons and skills that hurt it.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Laurel.h"
#include "game/abilities/Needle.h"
#include "game/battle/Bonuses.h"
#include "game/battle/EnemyController.h"
#include "game/battle/Player.h"
#include "game/skills/GenSkill.h"

namespace game {

namespace {

constexpr float kHeroHitInterval = 0.2f;
constexpr int kLaurel = 23;
constexpr int kEvolvedCap = 22;
constexpr int kNeedle = 17;
constexpr int kEvolvedNeedle = 18;
constexpr int kShield = 7;
constexpr int kEvolvedShield = 8;

// Contact callbacks come once per physics step, so their "frame time" is the fixed step.
constexpr float kStepTime = engine::Time::kFixedDeltaTime;

// A critical roll: an integer from 0 to 100 inclusive, critical when the chance (percent points)
// reaches it.
bool rollCritical(double chance) {
    return chance >= engine::World::current().random.range(0, 101);
}

}  // namespace

void EnemyController::onCollisionEnter(engine::Entity& other) {
    if (other.compareTag("character")) contactHero(other);
}

void EnemyController::onCollisionStay(engine::Entity& other) {
    if (other.compareTag("character")) contactHero(other);
}

void EnemyController::onTriggerEnter(engine::Entity& other) {
    bool ability = other.compareTag("ability");
    if (ability || other.compareTag("ability Multi Hit")) {
        // Said once, when it touches: a weapon part without its weapon is a template fault.
        if (Ability::of(other) == nullptr) {
            engine::Log::info("??? == {}", other.name());
        } else if (ability) {
            weaponEnter(other);
        } else {
            weaponStay(other);
        }
    } else if (other.compareTag("skill")) {
        skillEnter(other);
    }
}

void EnemyController::onTriggerStay(engine::Entity& other) {
    if (other.compareTag("ability") || other.compareTag("ability Multi Hit")) {
        weaponStay(other);
    } else if (other.compareTag("skill")) {
        skillStay(other);
    }
}

void EnemyController::contactHero(engine::Entity& hero) {
    if (monsterState == static_cast<int>(MyGame::MONSTER_STATE::FROZEN)) return;
    playerHitTime += kStepTime;
    if (playerHitTime < kHeroHitInterval) return;
    playerHitTime = 0.f;
    if (playerLogic == nullptr || &playerLogic->entity() != &hero) playerLogic = hero.getComponent<Player>();
    if (playerLogic != nullptr) playerLogic->printPlayerHp(static_cast<float>(monsterData.atk));
    double rebound = boughtTalents().rebound;
    if (rebound > 0.0) pushAwayFrom(hero.position(), static_cast<float>(rebound));
}

float EnemyController::weaponDamage(const Ability& weapon, int& type) const {
    float damage = weapon.damage;
    bool critical = rollCritical(weapon.twohurt + heroTalents().critical);
    type = critical ? kCriticalHit : kNormalHit;
    return critical ? damage * 2.f : damage;
}

void EnemyController::weaponEnter(engine::Entity& other) {
    if (!entity().activeInHierarchy() || !other.activeInHierarchy()) return;
    Ability* weapon = Ability::of(other);
    if (weapon == nullptr) return;
    int id = weapon->abilityId;
    if (id == kLaurel) {
        if (auto* laurel = dynamic_cast<Laurel*>(weapon)) laurel->setStart();
        return;
    }
    int type = kNormalHit;
    float damage = weaponDamage(*weapon, type);
    // The evolved cap slays the weakest kinds outright on a critical hit.
    if (id == kEvolvedCap && type == kCriticalHit && monsterData.spx == 1) damage = curHp;
    hit(engine::directionTo(other.position(), entity().position()), damage, type, weapon);
    // The needle chains on before its hit count may return it, so the next one keeps its owner.
    if (id == kNeedle || id == kEvolvedNeedle) {
        if (auto* needle = dynamic_cast<Needle*>(weapon)) needle->setNewNeedle();
    }
    weapon->updateHitNum();
    pushAwayFrom(heroPosition(), static_cast<float>(weapon->hou + heroTalents().repulsion_distance));
    abilityTimer(id) = 0.f;
}

void EnemyController::weaponStay(engine::Entity& other) {
    Ability* weapon = Ability::of(other);
    if (weapon == nullptr) return;
    bool multiHit = other.compareTag("ability Multi Hit");
    int id = weapon->abilityId;
    if (!multiHit && id != kShield && id != kEvolvedShield) return;
    // The doodles share one timer, so two of them hit no more often than the faster one allows. Only a
    // pass of the timer hits, so only then is the damage rolled and counted.
    float& timer = multiHit ? doodleAttackTime : abilityTimer(id);
    timer += kStepTime;
    if (timer <= weapon->hurtand) return;
    timer = 0.f;
    int type = kNormalHit;
    float damage = weaponDamage(*weapon, type);
    hit(engine::directionTo(other.position(), entity().position()), damage, type, weapon);
}

void EnemyController::takeWeaponHit(const Ability& weapon, float damage, int type) {
    playHit(damage, type, &weapon);
}

float EnemyController::skillDamage(const SkillDataStruct& data) const {
    float damage = data.exAtk + engine::World::current().random.range(data.minAtk, data.maxAtk);
    return rollCritical(data.twohurt * 100.0) ? damage * 2.f : damage;
}

void EnemyController::skillEnter(engine::Entity& other) {
    if (!entity().activeInHierarchy()) return;
    auto* skill = other.getComponent<GenSkill>();
    if (skill == nullptr) return;
    engine::Entity* origin = skill->oTransform.get();
    takeSkillHit(skill->skillDataStruct, origin != nullptr ? origin->position() : heroPosition());
    if (skill->skillId == 8) setSpecailMove(heroPosition(), 7);
}

void EnemyController::takeSkillHit(const SkillDataStruct& data, engine::Vec3 origin) {
    playHit(skillDamage(data), kSkillHit);
    pushAwayFrom(origin, data.hou);
}

void EnemyController::skillStay(engine::Entity& other) {
    if (!entity().activeInHierarchy() || !other.activeInHierarchy()) return;
    auto* skill = other.getComponent<GenSkill>();
    if (skill == nullptr) return;
    int skillId = skill->skillDataStruct.skillId;
    if (skillId != 4 && skillId != 100) return;
    float damage = skillDamage(skill->skillDataStruct);
    playHit(damage, kSkillHit);
    pushAwayFrom(heroPosition(), skill->skillDataStruct.hou);
    float& timer = skillId == 4 ? skillDisTime : propDisTime;
    timer += kStepTime;
    if (timer > skill->skillDataStruct.hurtand && (skillId == 4 || entity().activeInHierarchy())) {
        playHit(damage, kSkillHit);
        timer = 0.f;
    }
}

float& EnemyController::abilityTimer(int weaponId) {
    static float unknownWeapon = 0.f;  // an id outside the weapon table: its timer is shared and unused
    if (weaponId < 0 || weaponId >= kWeaponIds) return unknownWeapon;
    return abilityTimeDic[static_cast<size_t>(weaponId)];
}

void EnemyController::pushAwayFrom(engine::Vec3 from, float distance) {
    engine::Vec3 here = entity().position();
    entity().setPosition(here + engine::directionTo(from, here) * distance);
}

}  // namespace game
