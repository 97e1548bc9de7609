/*
 * Carries a pooled monster through its repeated lives. awake finds its parts and table record,
 * onEnable resets health and state for a new life, and update moves it and runs its special skill
 * while it has health left. A hit either starts a short knock-back reaction or, when no health
 * remains, drops loot and starts the death wait; playDie then reports the kill and deactivates the
 * entity. The flags isHit, isMove and monsterState tie these steps together, so whatever sets one
 * must see that it is cleared.
 */
#include "game/battle/EnemyController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/abilities/Ability.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/Bonuses.h"
#include "game/battle/GroundEdges.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameSettings.h"
#include "game/skills/SpecialSkillManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

constexpr engine::Vec3 kRed{1.f, 0.f, 0.f};
constexpr engine::Vec3 kWhite{1.f, 1.f, 1.f};
constexpr float kHitImpulse = 5.f;
constexpr float kHitReactSeconds = 0.1f;
constexpr float kDeathSeconds = 0.5f;
constexpr float kFlashSeconds = 0.2f;
constexpr float kDamageNumberHeight = 3.f;

int fontSizeOf(int type, int keep) {
    switch (type) {
        case EnemyController::kNormalHit:
            return 15;
        case EnemyController::kCriticalHit:
            return 30;
        case EnemyController::kSkillHit:
            return 50;
        default:
            return keep;
    }
}

}  // namespace

EnemyController::EnemyController() = default;
EnemyController::~EnemyController() = default;

// Parts that the template lacks stay null, which is why later uses check them.
void EnemyController::awake() {
    engine::Entity& self = entity();
    myAnimator = self.getComponent<engine::Animator>();
    rb = self.getComponent<engine::Rigidbody>();
    spriteRenderer = self.getComponent<engine::Sprite>();
    spriteMask = self.getComponent<engine::SpriteMask>();
    if (engine::Entity* mask = self.find("mask")) maskSpr = mask->ref();
    if (spriteRenderer != nullptr) material = &spriteRenderer->material;
    boxCollider2D = self.getComponent<engine::BoxCollider>();
    if (engine::Entity* bar = self.find("Canvas")) canvas = bar->ref();
    if (engine::Entity* fill = self.find("Canvas/hpBar")) hpBar = fill->getComponent<engine::Image>();
    // monsterId must be set before this runs. Without a record the monster keeps default data and
    // never counts as a boss.
    if (const MonsterClass* record = DbManager::Instance().getMonsterDataById(monsterId)) {
        monsterData = *record;
        hasRecord_ = true;
    }
    moveType = 0;
    isMove = true;
    // update and hit use this without a check, so it has to exist before either runs.
    specialSkill.emplace(this);
}

void EnemyController::onEnable() {
    // The talent is a fraction taken off the table health: 0.1 on 200 leaves 180.
    curHp = maxHp = static_cast<float>((1.0 - boughtTalents().m_HP) * monsterData.hp);
    if (hpBar != nullptr) hpBar->fillAmount = 1.f;
    if (engine::Entity* bar = canvas.get()) bar->setActive(false);
    monsterState = static_cast<int>(MyGame::MONSTER_STATE::NORMAL);
    frozenTime = 0.f;
    isMove = true;
    if (spriteMask != nullptr) spriteMask->setEnabled(false);
    if (engine::Entity* mask = maskSpr.get()) mask->setActive(false);
    moveType = 0;
    isDropProp = false;
    // A life that ended inside a hit reaction or a freeze (a charger leaving, every entity taken
    // back) must not start the next one tinted red, drifting or with a stopped animation.
    isHit = false;
    if (spriteRenderer != nullptr) spriteRenderer->color = kWhite;
    if (myAnimator != nullptr) myAnimator->speed = 1.f;  // nor frozen in its walk
}

void EnemyController::update() {
    // A dying monster is left alone, so the collider that hit switched off stays off until
    // deathWait restores it.
    if (isDie()) return;
    // Clears leftover physics velocity, except during a hit reaction, whose impulse would
    // otherwise be lost on the next frame.
    if (!isHit && rb != nullptr) rb->setVelocity({});
    if (boxCollider2D != nullptr) {
        engine::Vec2 toHero = heroPosition().xy() - entity().position().xy();
        // Compares squares to save a root: a hero 30 and 40 units away gives 2500 and keeps the
        // collider on, 40 and 40 gives 3200 and turns it off.
        boxCollider2D->setEnabled(toHero.sqrLength() < kColliderRangeSqr);
    }
    Move();
    CheckRange();
    specialSkill->OnUpdate();
    // After the walk, and the knock-backs and pushes of this frame's physics steps.
    if (gm != nullptr) GroundEdges::of(gm->curMapDB.newg).keepOn(entity(), boxCollider2D);
}

// A second freeze replaces the time left instead of adding to it. The FROZEN state also stops
// contact damage to the hero, and resumeAni undoes everything set here.
void EnemyController::frozen(float uFrozenTime) {
    frozenTime = uFrozenTime;
    if (myAnimator != nullptr) {
        myAnimator->restartFirstState();
        myAnimator->speed = 0.f;
    }
    isMove = false;
    if (spriteMask != nullptr) spriteMask->setEnabled(true);
    if (engine::Entity* mask = maskSpr.get()) mask->setActive(true);
    monsterState = static_cast<int>(MyGame::MONSTER_STATE::FROZEN);
}

void EnemyController::resumeAni() {
    if (myAnimator != nullptr) myAnimator->speed = 1.f;
    isMove = true;
    if (spriteMask != nullptr) spriteMask->setEnabled(false);
    if (engine::Entity* mask = maskSpr.get()) mask->setActive(false);
    monsterState = static_cast<int>(MyGame::MONSTER_STATE::NORMAL);
    frozenTime = 0.f;
}

// Unlike frozen, this leaves monsterState alone, so a paused monster still hurts the hero on
// contact.
void EnemyController::pauseAni() {
    if (myAnimator != nullptr) myAnimator->speed = 0.f;
    isMove = false;
}

void EnemyController::stopAni() {
    pauseAni();
}

float EnemyController::GetHpPer() const {
    // The check avoids dividing zero by zero for a monster without health in its record, which
    // counts as full.
    return monsterData.hp == 0 ? 1.f : curHp / maxHp;
}

// For hits without a direction of their own; the knock-back goes straight up.
void EnemyController::playHit(float damage, int type, const Ability* weapon) {
    hit({0.f, 1.f, 0.f}, damage, type, weapon);
}

void EnemyController::hit(engine::Vec3 reactVec, float damage, int type, const Ability* weapon) {
    // A hit of 30 on 12 health counts as 12, and one on a monster already at or below zero counts
    // as 0.
    const float dealt = std::clamp(damage, 0.f, std::max(curHp, 0.f));
    const bool herosWeapon = weapon != nullptr && weapon->onwerId == 0;
    StatisticsManager::Instance().monsterHurt(dealt, herosWeapon ? weapon->abilityId : 0,
                                              weapon != nullptr ? weapon->onwerId : 0);
    // The full damage comes off, so health may go below zero; isDie therefore tests for zero or
    // less.
    curHp -= damage;
    HurtEffect();
    // Comes after the subtraction, so the health share the skill manager can ask for already
    // includes this hit.
    if (IsBoss()) specialSkill->CheckStartSkill();
    showDamageNumber(damage, type);
    if (hpBar != nullptr && maxHp > 0.f) hpBar->fillAmount = curHp / maxHp;
    if (curHp > 0.f) {
        // Set together with the impulse, so that update lets the push carry until hitReaction
        // ends.
        isHit = true;
        if (rb != nullptr) rb->addForce(reactVec.xy() * kHitImpulse, engine::ForceMode::Impulse);
        if (spriteRenderer != nullptr) spriteRenderer->color = kRed;
        startSequence(hitReaction());
        return;
    }
    // A dying monster that is hit again passes here once more; isDropProp keeps it from dropping
    // twice.
    dropItem();
    if (boxCollider2D != nullptr) boxCollider2D->setEnabled(false);
    if (myAnimator != nullptr) myAnimator->SetTrigger("die");
    startSequence(deathWait());
}

engine::Task<> EnemyController::hitReaction() {
    co_await engine::wait(kHitReactSeconds);
    if (spriteRenderer != nullptr) spriteRenderer->color = kWhite;
    isHit = false;
}

engine::Task<> EnemyController::deathWait() {
    co_await engine::wait(kDeathSeconds);
    // Restored before the entity goes back to the pool, because onEnable does not switch the
    // collider on.
    if (boxCollider2D != nullptr) boxCollider2D->setEnabled(true);
    playDie();
}

void EnemyController::showDamageNumber(float damage, int type) {
    engine::Entity* number =
        ObjectPool::Instance != nullptr ? ObjectPool::Instance->GetObject("DmgText") : nullptr;
    if (number == nullptr) return;
    number->setPosition(entity().position() + engine::Vec3{0.f, kDamageNumberHeight, 0.f});
    number->setActive(true);
    auto* text = number->getComponent<engine::WorldText>();
    if (text == nullptr) return;
    char digits[16];
    // The fraction is cut off, so 12.7 shows as -12. to_chars writes no terminator, hence the end
    // pointer; 16 characters hold any 32-bit number with its sign.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<int>(-damage));
    text->text.assign(digits, ec == std::errc{} ? end : digits);
    // An unknown hit type keeps the size the text already has.
    text->fontSize = fontSizeOf(type, text->fontSize);
}

void EnemyController::HurtEffect() {
    if (material == nullptr || !GameSettings::hitFlash()) return;
    material->SetInt("_BeAttack", 1);
    auto& tweens = engine::World::current().tweens();
    // A new hit replaces the running flash, so two tweens never drive effectTimer together and the
    // flash time starts over.
    tweens.kill(t1);
    tweens.kill(t2);
    t2 = tweens.value(effectTimer, 1.f, kFlashSeconds, [this](float v) { effectTimer = v; })
             .onComplete([this] { material->SetInt("_BeAttack", 0); })
             .setOwner(entity().ref());
}

void EnemyController::playDie() {
    moveType = 0;
    // The isGameOver test keeps a boss that dies after the battle has ended from ending it again.
    if (gm != nullptr && monsterId == gm->curMapDB.boss && !gm->isGameOver) {
        // Set before gameOver, so that the code it runs already sees the boss as killed.
        StatisticsManager::Instance().isKillBoss = true;
        gm->gameOver();
    }
    if (gm != nullptr) gm->destroyEnemyCount();
    if (spriteRenderer != nullptr) spriteRenderer->color = kWhite;
    double sucking = boughtTalents().sucking;
    Player* hero = gm != nullptr ? gm->playerLogic() : nullptr;
    // Heals by a share of the table health, not of the reduced maxHp, rounded up: 0.01 of 150 is
    // 1.5 and heals 2.
    if (sucking > 0.0 && hero != nullptr)
        hero->AddHp(static_cast<float>(std::ceil(sucking * monsterData.hp)));
    // Back to the pool: deactivation also ends the other death waits, so the kill counts once.
    entity().setActive(false);
}

// Rounding up keeps small chances alive: 0.005 gives 0.5 and so 1 roll in 100, while 0 stays 0.
int EnemyController::dropChances(double probability) {
    // The small epsilon keeps 0.07 x 100 = 7.000000000000001 from counting as 8 chances.
    return static_cast<int>(std::ceil(probability * 100.0 - 1e-9));
}

void EnemyController::dropItem() {
    if (isDropProp) return;
    // Set before the roll, so a failed roll is final for this life too; onEnable clears it.
    isDropProp = true;
    ObjectPool* pool = ObjectPool::Instance;
    if (pool == nullptr) return;
    // The upper bound is exclusive, so 7 chances win on rolls 0 to 6.
    int roll = engine::World::current().random.range(0, 100);
    if (roll < dropChances(monsterData.probability)) {
        if (engine::Entity* prop = pool->GetPropObject(monsterData.item)) {
            prop->setPosition(entity().position());
            prop->setActive(true);
        }
    }
    // This second item does not depend on the roll, and it lies one unit higher so that the two do
    // not cover each other.
    if (monsterData.spx == 6) {
        if (engine::Entity* prop = pool->GetPropObject(monsterData.item2)) {
            prop->setPosition(entity().position() + engine::Vec3{0.f, 1.f, 0.f});
            prop->setActive(true);
        }
    }
}

}  // namespace game
