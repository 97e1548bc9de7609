// A joined partner's moves: trailing the hero along its recorded path, steered by the second stick,
// and coming back beside the hero.
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Joystick.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"

namespace game {

namespace {

constexpr float kPathSampleSeconds = 0.2f;

// Ground distance: z is left out, so a difference in depth adds no walking time and no path point.
float distance2D(engine::Vec3 a, engine::Vec3 b) {
    return engine::Vec2{a.x - b.x, a.y - b.y}.length();
}

}  // namespace

float Partner::heroSpeed() const {
    const PartnerBattle* battle = PartnerManager::Instance().battle;
    return battle != nullptr ? battle->heroSpeed() : 0.f;
}

// Turns only the picture, which faces right unflipped. isRight stays as it was, so oMove sets the
// two together.
void Partner::setFlip(bool faceRight) {
    if (spriteRenderer != nullptr) spriteRenderer->flipX = !faceRight;
}

void Partner::stopTween() {
    engine::World::current().tweens().kill(tweenMoveId);
    tweenMoveId = {};
    isDoMoving = false;
}

// The callback holds a handle instead of this, so a move that finishes after the partner is gone
// finds nothing and calls nothing.
void Partner::startMoveTo(engine::Vec3 to, float seconds) {
    tweenMoveId = engine::World::current()
                      .tweens()
                      .move(entity().ref(), to, seconds)
                      .setEase(engine::Ease::Linear)
                      .onComplete([self = engine::handleOf(*this)] {
                          if (Partner* partner = self.get()) partner->endDoMove();
                      })
                      .setOwner(entity().ref());
    isDoMoving = true;
}

// With no points yet the gap is measured from the partner itself, so a hero standing within 2
// units of it leaves no trail. A hero without a WeaponOwner counts as facing right.
void Partner::recordPathPoint() {
    const engine::Entity* target = hero();
    if (target == nullptr) return;
    const engine::Vec3 at = target->position();
    const engine::Vec3 from = PosList.empty() ? entity().position() : PosList.back().pos;
    if (distance2D(at, from) <= RecordGap) return;
    const WeaponOwner* owner = target->getComponent<WeaponOwner>();
    PosList.push_back({at, owner == nullptr || owner->facesRight()});
}

void Partner::follow() {
    if (gameTimer >= kPathSampleSeconds) {
        gameTimer = 0.f;
        recordPathPoint();
        // At most one point came in just above, so dropping one is enough to hold the list at
        // four.
        if (static_cast<float>(PosList.size()) > StopCount) {
            setFlip(PosList.front().isRight);
            PosList.erase(PosList.begin());
        }
    }
    // The partner hangs back two points: the third point starts a leg to the first, endDoMove
    // removes that one on arrival, and with two left it stands until the hero adds another.
    if (isDoMoving || static_cast<int>(PosList.size()) <= StartRunCount) return;
    engine::Vec3 to = PosList.front().pos;
    to.z = 0.f;
    const float speed = heroSpeed();
    // The leg runs at the hero's own speed, so 20 units at speed 10 take 2 seconds; a speed of 0
    // gives a zero duration instead of a division by zero.
    startMoveTo(to, speed > 0.f ? distance2D(entity().position(), to) / speed : 0.f);
    if (anim != nullptr) anim->speed = 1.f;
}

// Runs on a finished leg and also on a finished return from setSelect, which cleared the list,
// hence the check for empty.
void Partner::endDoMove() {
    if (anim != nullptr) anim->speed = 0.f;
    isDoMoving = false;
    if (!PosList.empty()) {
        setFlip(PosList.front().isRight);
        PosList.erase(PosList.begin());
    }
    tweenMoveId = {};
}

void Partner::oMove() {
    // The stick takes over from a running leg: without this the tween and the steps below would
    // both move the entity.
    if (isDoMoving) {
        stopTween();
        PosList.clear();
        if (anim != nullptr) anim->speed = 1.f;
    }
    const PartnerBattle* battle = PartnerManager::Instance().battle;
    curJoystic = battle != nullptr ? battle->joystick(1) : engine::EntityRef{};
    const engine::Entity* e = curJoystic.get();
    const engine::Joystick* stick = e != nullptr ? e->getComponent<engine::Joystick>() : nullptr;
    movement = stick != nullptr ? stick->value() : engine::Vec2{};
    isMove = movement != engine::Vec2{};
    if (!isMove) {
        if (anim != nullptr) {
            anim->SetBool("isRun", false);
            anim->speed = 0.f;
        }
        return;
    }
    if (anim != nullptr) {
        if (!anim->GetBool("isRun")) engine::Log::debug("!anim.GetBool()");
        anim->SetBool("isRun", true);
        anim->speed = 1.f;
    }
    if (movement.x > 0.f) {
        isRight = true;
        setFlip(true);
    } else if (movement.x < 0.f) {
        isRight = false;
        setFlip(false);
    }
    // Normalizing makes a slightly tilted stick as fast as a full one: a frame of 0.02 s moves 0.2
    // units either way. An idle stick returned above, so dirVec keeps the last direction.
    const engine::Vec2 direction = movement.normalized();
    const float step = engine::World::current().time.deltaTime * kSteerSpeed;
    entity().setPosition(entity().position() + engine::Vec3(direction * step));
    dirVec = direction;
}

void Partner::JoystickMoveStart() {
    // A partner sent away does not answer the stick; the one out does.
    if (!entity().activeInHierarchy()) return;
    engine::Log::info("222主角开始移动");
    if (PartnerBattle* battle = PartnerManager::Instance().battle) battle->addJoystick(1, moveJoystic);
    operationState = 1;
    if (anim != nullptr) anim->SetBool("isRun", true);
}

void Partner::JoystickMoveEnd() {
    // Sent away while steered, it follows again when brought back.
    operationState = 0;
    if (!entity().activeInHierarchy()) return;
    engine::Log::info("222主角移动JoystickMoveEnd");
    setSelect();
}

void Partner::setSelect() {
    if (anim != nullptr) {
        anim->speed = 1.f;
        anim->SetBool("isRun", true);
    }
    PosList.clear();
    stopTween();
    const engine::Entity* target = hero();
    if (target == nullptr) return;
    const engine::Vec3 at = target->position();
    const engine::Vec3 beside{at.x - kBesideHero, at.y, at.z};
    const float speed = heroSpeed();
    // Long returns jump: at hero speed 8, 24 units take 3 s and are walked, 40 units take 5 s and
    // are skipped. A speed of 0 is given the limit itself, so it jumps too.
    const float t = speed > 0.f ? distance2D(entity().position(), at) / speed : kJumpSeconds;
    if (t >= kJumpSeconds) {
        entity().setPosition(beside);
        isDoMoving = false;
        if (anim != nullptr) anim->speed = 0.f;
        return;
    }
    startMoveTo(beside, t);
}

}  // namespace game
