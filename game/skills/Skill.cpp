// A skill entity's firing, its animation-event hooks, and what the effects share.
#include "game/skills/Skill.h"

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "game/frame/MyTool.h"
#include "game/skills/GenSkill.h"
#include "game/skills/SkillBattle.h"
#include "game/skills/SkillServices.h"

namespace game {

namespace {

constexpr const char* kMonsterLayer = "Monster";
// Outside the 1 to 10 that skillIdOfName accepts, so SkillManager::playSkill never fires this id.
constexpr int kPepper = 100;

// Every firing looks the same: the entity's animation and its parts' start again, at speed 1.
void restartAnimations(engine::Entity& part) {
    // A part without an Animator is passed over, but its children are still visited, so an
    // animator below a plain grouping node restarts too.
    if (auto* anim = part.getComponent<engine::Animator>()) {
        anim->restartFirstState();
        anim->speed = 1.f;
    }
    for (const auto& child : part.children())
        restartAnimations(*child);
}

}  // namespace

// The lookup may leave the pointer null; setColliderEnabled tests for that, so a skill entity
// without a box of its own works like the others.
void Skill::awake() {
    boxCollider2D = entity().getComponent<engine::BoxCollider>();
    setColliderEnabled(false);
}

void Skill::onDisable() {
    // Tweens outlive a deactivation; a closed skill's cats, balls and sweep must not move on.
    engine::TweenManager& tweens = engine::World::current().tweens();
    for (engine::TweenHandle& cat : catTweens_)
        tweens.kill(cat);
    for (engine::TweenHandle& ball : ballTweens_)
        tweens.kill(ball);
    tweens.kill(adTween);
    tweens.kill(rainTween_);
}

void Skill::fixedUpdate() {
    // Only the pepper is steered each physics step. Without a battle it points along +x, and the
    // local position is put back to zero so that it stays on its parent.
    if (skillId != kPepper) return;
    // The pepper's flame points where the hero last walked.
    SkillBattle* b = battle();
    engine::Vec2 direction = b != nullptr ? b->heroDirection() : engine::Vec2{1.f, 0.f};
    entity().setLocalRotation(MyTool::PointToAngle({0.f, 0.f}, direction));
    entity().setLocalPosition({0.f, 0.f, 0.f});
}

// The id, origin and numbers are stored before anything starts, because the start methods, arm and
// originPosition read the fields and not these arguments. An id with no case below only restarts
// the animations.
void Skill::Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData) {
    oTransform = origin;
    skillId = sId;
    skillDataStruct = sData;
    engine::Log::debug("sData == {}", sData.maxAtk);
    engine::Log::debug("sData11 == {}", skillDataStruct.maxAtk);
    engine::Log::info("sId == {}", sId);
    // A firing can interrupt one whose box is still on, so the box is switched off before the new
    // effect begins. Case 9 turns it on again right away; the startSkill hook does so from an
    // animation event.
    setColliderEnabled(false);
    restartAnimations(entity());
    switch (sId) {
        case 1:
            startSword();
            break;
        case 2:
            startFreeze();
            break;
        case 3:
            startSKill3();
            break;
        case 4:
            startBlades();
            break;
        case 5:
            startArrowRain();
            break;
        case 6:
            startHatchet();
            break;
        case 7:
            startSequence(skill7Eff());
            startSequence(hideBallsAndClose());
            break;
        case 8:
            startPetals();
            break;
        case 9:
            setColliderEnabled(true);
            startSkill9Eff();
            startSequence(sweepEnd());
            break;
        case 10:
            startVortex();
            break;
        case kPepper:
            startPepper();
            break;
        default:
            break;
    }
}

// Hands over id, origin and numbers without starting anything: unlike Play it leaves animations,
// collider and effects as they are.
void Skill::setSkillData(int sId, engine::EntityRef origin, const SkillDataStruct& data) {
    skillId = sId;
    oTransform = origin;
    skillDataStruct = data;
}

void Skill::startSkill() {
    setColliderEnabled(true);
    engine::Log::info("skill start  11111");
}

void Skill::stopSkill() {
    setColliderEnabled(false);
    engine::Log::info("skill end  2222222222");
}

void Skill::endSkill() {
    closeSkill();
}

// The entity is deactivated, not destroyed, because the next firing activates and plays the same
// one. onDisable then kills the tweens this firing left behind.
void Skill::closeSkill() {
    entity().setActive(false);
}

// The seconds are taken by value, so the coroutine keeps its own copy across the wait.
engine::Task<> Skill::closeAfter(float seconds) {
    co_await engine::wait(seconds);
    closeSkill();
}

// Callers must test for nullptr and skip the part. endCat and endSKill3_fire search with find
// directly instead, so a child missing there is passed over without a report.
engine::Entity* Skill::part(std::string_view name) {
    engine::Entity* found = entity().find(name);
    if (found == nullptr) SkillServices::Instance().report(skillId, SkillFault::MissingChild, name);
    return found;
}

// Passes on the fields as they stand at the call, so it belongs after Play has stored them.
void Skill::arm(engine::Entity& target) {
    if (auto* gen = target.getComponent<GenSkill>()) {
        gen->setSkillData(skillId, oTransform, skillDataStruct);
    } else {
        SkillServices::Instance().report(skillId, SkillFault::MissingChild, target.name() + " 的 GenSkill");
    }
}

void Skill::armChildren() {
    for (const auto& child : entity().children())
        arm(*child);
}

void Skill::setColliderEnabled(bool enabled) {
    if (boxCollider2D != nullptr) boxCollider2D->setEnabled(enabled);
}

// The result refers to a member that the next call clears, so finish with the list, or copy it,
// before searching again. It is empty when there is no physics world.
const std::vector<engine::EntityRef>& Skill::monstersWithin(engine::Vec3 center, float radius) {
    rayHit.clear();
    targets_.clear();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    if (physics == nullptr) return targets_;
    // No direction and no distance make the cast a circle standing at the center.
    physics->circleCastAll(center.xy(), radius, {}, 0.f, engine::Layers::mask(kMonsterLayer), rayHit);
    for (const engine::CastHit& hit : rayHit)
        targets_.push_back(hit.entity->ref());
    return targets_;
}

// The origin is looked up at each call, so two calls in one effect can differ if the hero or
// partner moves in between.
engine::Vec3 Skill::originPosition() const {
    engine::Entity* origin = oTransform.get();
    return origin != nullptr ? origin->position() : entity().position();
}

// Falls back in steps, from hero to origin to this entity, so callers get a position even when the
// battle or the hero is gone.
engine::Vec3 Skill::heroPosition() const {
    SkillBattle* b = battle();
    engine::Entity* hero = b != nullptr ? b->hero() : nullptr;
    return hero != nullptr ? hero->position() : originPosition();
}

// Read afresh instead of being cached, because install can replace the battle or set it to
// nullptr; callers test the result.
SkillBattle* Skill::battle() const {
    return SkillServices::Instance().battle;
}

}  // namespace game
