// How a monster moves: the chase, the special movements of waves and skills, and the two ranged
// monsters' attack triggers.
#include <cmath>

#include "engine/core/World.h"
#include "game/battle/EnemyController.h"
#include "game/battle/gameManager.h"
#include "game/skills/SpecialSkillManager.h"

namespace game {

namespace {

constexpr float kChargeFactor = 3.f;
constexpr float kCircleFactor = 0.5f;
constexpr float kPullSpeed = 30.f;

}  // namespace

// The monster's own reference comes first, then the battle manager's; with neither, the origin is
// returned, so a chasing monster heads for (0, 0) instead of failing.
engine::Vec3 EnemyController::heroPosition() const {
    if (engine::Entity* hero = player.get()) return hero->position();
    if (gm != nullptr) {
        if (engine::Entity* hero = gm->player.get()) return hero->position();
    }
    return {};
}

void EnemyController::face(float dx) {
    // A dx of zero keeps the current side. The flag and the sign of the x scale must change
    // together, or later turns would mirror the wrong way.
    if ((dx < 0.f && facingRight) || (dx > 0.f && !facingRight)) {
        facingRight = !facingRight;
        engine::Vec2 scale = entity().localScale();
        entity().setLocalScale({-scale.x, scale.y});
    }
}

void EnemyController::step(engine::Vec3 direction, float speed, bool turn) {
    float dt = engine::World::current().time.deltaTime;
    entity().setPosition(entity().position() + direction * (speed * dt));
    if (turn) face(direction.x);
}

void EnemyController::Move() {
    // A stopped monster leaves here. Only the frozen state counts itself down, ending in
    // resumeAni; other stops last until isMove is set elsewhere.
    if (!isMove) {
        if (monsterState == static_cast<int>(MyGame::MONSTER_STATE::FROZEN)) {
            frozenTime -= engine::World::current().time.deltaTime;
            if (frozenTime <= 0.f) resumeAni();
        }
        return;
    }
    float v = static_cast<float>(monsterData.speed);
    engine::Vec3 here = entity().position();
    engine::Vec3 hero = heroPosition();
    switch (moveType) {
        case 1:
            // The first call only takes aim and does not move. Later calls reuse that direction,
            // so the charge runs straight on past the hero instead of following it.
            if (!isStartSpecailMove) {
                specailMoveVector3 = engine::directionTo(here, hero);
                isStartSpecailMove = true;
                face(specailMoveVector3.x);
            } else {
                step(specailMoveVector3, kChargeFactor * v, false);
            }
            break;
        case 2:
        case 4:
            step(engine::directionTo(here, specailMoveVector3), kCircleFactor * v, true);
            break;
        // The arguments are swapped against types 2 and 4, which gives the direction away from the
        // point. Turning is off, so the monster backs away without flipping.
        case 3:
        case 5:
            step(engine::directionTo(specailMoveVector3, here), kCircleFactor * v, false);
            break;
        case 6:
            step(engine::directionTo(here, specailMoveVector3), kPullSpeed, false);
            break;
        case 7:
            step(engine::directionTo(hero, here), v, false);
            break;
        default:
            step(engine::directionTo(here, hero), v, true);
            break;
    }
}

// specailMoveVector3 holds a target point for types 2, 4 and 6, but for type 1 Move overwrites it
// with a direction. Clearing isStartSpecailMove makes a new charge take fresh aim.
void EnemyController::setSpecailMove(engine::Vec3 point, int type) {
    agoMoveType = moveType;
    moveType = type;
    specailMoveStartVector3 = point;
    isStartSpecailMove = false;
    if (type == 2 || type == 4 || type == 6) specailMoveVector3 = point;
    if (type == 1 || type == 2 || type == 4 || type == 6 || type == 7) startSequence(specialMoveEnd(type));
}

engine::Task<> EnemyController::specialMoveEnd(int type) {
    switch (type) {
        case 1:
            co_await engine::wait(10.f);
            moveType = 0;
            entity().setActive(false);  // leaves without dying: no kill, no drop
            break;
        case 2:
            // Ten flips of 4 seconds alternate outward and inward for 40 seconds. Starting from 2,
            // the tenth leaves moveType at 2.
            for (int i = 0; i < 10; ++i) {
                co_await engine::wait(4.f);
                moveType = moveType == 3 ? 2 : 3;
            }
            break;
        case 4:
            // This alternation has no end of its own; it lasts until the sequence is stopped from
            // outside.
            for (;;) {
                co_await engine::wait(4.f);
                moveType = moveType == 5 ? 4 : 5;
            }
        case 6:
            co_await engine::wait(5.f);
            // Type 0 falls to the default case in Move, the plain chase.
            moveType = 0;
            break;
        case 7:
            co_await engine::wait(3.f);
            moveType = 0;
            break;
        default:
            break;
    }
}

void EnemyController::CheckRange() {
    if (monsterData.spx == 9) return;
    engine::Vec2 toHero = heroPosition().xy() - entity().position().xy();
    // The timer adds a frame's deltaTime, so this must run once per frame. Three unbroken seconds
    // within 10 units trigger the skill; stepping out restarts the wait.
    if (monsterId == 16) {
        if (toHero.length() < 10.f) {
            timer_skilla += engine::World::current().time.deltaTime;
            if (timer_skilla >= 3.f) {
                specialSkill->PlaySkill(1, 0, -1);
                timer_skilla = 0.f;
            }
        } else {
            specialSkill->PauseSkill(1);
            timer_skilla = 0.f;
        }
    } else if (monsterId == 17) {
        // The trigger area is a box, 30 units to either side and 10 up or down, and the counter
        // lets it fire once until it is set back to zero.
        if (std::abs(toHero.x) < 30.f && std::abs(toHero.y) < 10.f && useNum_skillb == 0) {
            specialSkill->PlaySkill(16, 0, 2);
            useNum_skillb += 1;
        }
    }
}

}  // namespace game
