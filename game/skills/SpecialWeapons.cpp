/*
 * Moves the monsters' special projectiles and beams and applies their hits to the hero. OnInit
 * arms a pooled weapon for one use: the two bullet types fly on a tween and are released when it
 * completes, while the beam stands still, checks once for the hero and is released when its strike
 * animation ends. Bullets hurt through trigger contact, the beam through a circle cast. Since
 * entities are reused, OnInit must reset what the last use left behind, and a disabled bullet
 * drops its tween. Damage, buffs and releases go through the battle installed in SpecialServices.
 */
#include "game/skills/SpecialWeapons.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialServices.h"

namespace game {

namespace {

constexpr float kSpinDegrees = 10.f;
constexpr const char* kHeroTag = "character";

SpecialBattle* battle() {
    return SpecialServices::Instance().battle;
}

// The pooled entity a weapon child flies with.
engine::Entity& bulletOf(engine::Component& weapon) {
    engine::Entity* parent = weapon.entity().parent();
    return parent != nullptr ? *parent : weapon.entity();
}

// An entity that is already gone is ignored. Without a battle there is no pool to give it back to,
// so it is only switched off.
void release(engine::EntityRef ref) {
    engine::Entity* e = ref.get();
    SpecialBattle* b = battle();
    if (e == nullptr) return;
    if (b != nullptr) {
        b->releaseSpecial(*e);
    } else {
        e->setActive(false);
    }
}

void hurtHero(engine::Entity& other, int atk) {
    if (!other.compareTag(kHeroTag)) return;
    if (SpecialBattle* b = battle()) b->hurtHero(static_cast<float>(atk));
}

size_t stateHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

// dir is a world point, not a direction. The bullet flies through it and on for its whole
// lifetime: from (0, 0) towards (3, 4) with flay 10 and ending 2, the direction is (0.6, 0.8) and
// the flight ends at (12, 16).
void SpecialWeapon::OnInit(engine::Vec3 dir, const SpecialSkillClass& config) {
    skillConfig = config;
    continueTime = static_cast<float>(config.ending);
    engine::Entity& bullet = bulletOf(*this);
    const engine::Vec3 from = bullet.position();
    const engine::Vec2 d = (dir.xy() - from.xy()).normalized();
    const engine::Vec3 to{from.x + d.x * config.flay * continueTime,
                          from.y + d.y * config.flay * continueTime, from.z};
    engine::TweenManager& tweens = engine::World::current().tweens();
    tweens.kill(moveTween_);
    // The callbacks hold this reference instead of the weapon itself, so they do nothing once the
    // bullet is gone.
    const engine::EntityRef ref = bullet.ref();
    moveTween_ = tweens
                     .value(0.f, 1.f, continueTime,
                            [ref, from, to](float t) {
                                engine::Entity* e = ref.get();
                                if (e == nullptr) return;
                                e->setPosition(engine::lerp(from, to, t));
                                // Added on every step of the tween and not scaled by time, so the
                                // spin rate depends on the update rate.
                                e->setLocalRotation(e->localRotation() + kSpinDegrees);
                            })
                     .setEase(engine::Ease::Linear)
                     .onComplete([ref] { release(ref); })
                     .setOwner(ref);
}

void SpecialWeapon::onTriggerEnter(engine::Entity& other) {
    hurtHero(other, skillConfig.atk);
}

// Without this, the old tween could go on moving a bullet that is back in its pool and release it
// a second time.
void SpecialWeapon::onDisable() {
    engine::World::current().tweens().kill(moveTween_);
}

// Unlike SpecialWeapon, this one treats the point as the end of its flight and is released on
// reaching it.
void SpeedWeapon::OnInit(engine::Vec3 to, const SpecialSkillClass& config) {
    skillConfig = config;
    curTimer = 0.f;
    lastTimer = 0.f;
    target = to;
    launched_ = true;
    moveTo(static_cast<float>(config.flay));
}

// Starts a fresh tween from the present position over the distance left, so a change of speed
// causes no jump: 20 units at speed 5 take 4 s. A speed of zero or less gives a duration of 0
// instead of a division by zero.
void SpeedWeapon::moveTo(float speed) {
    engine::Entity& bullet = bulletOf(*this);
    const float distance = (target.xy() - bullet.position().xy()).length();
    engine::TweenManager& tweens = engine::World::current().tweens();
    tweens.kill(moveTweener);
    const engine::EntityRef ref = bullet.ref();
    const engine::Vec3 from = bullet.position();
    const engine::Vec3 to = target;
    moveTweener = tweens
                      .value(0.f, 1.f, speed > 0.f ? distance / speed : 0.f,
                             [ref, from, to](float t) {
                                 if (engine::Entity* e = ref.get()) e->setPosition(engine::lerp(from, to, t));
                             })
                      .setEase(engine::Ease::Linear)
                      .onComplete([ref] { release(ref); })
                      .setOwner(ref);
}

void SpeedWeapon::update() {
    // Once the growth time is over, the bullet keeps its last size and speed until the tween ends.
    if (!launched_ || curTimer >= kGrowSeconds) return;
    curTimer += engine::World::current().time.deltaTime;
    if (curTimer - lastTimer > kSpeedStep) {
        lastTimer = curTimer;
        // The cast to int makes the speed rise in steps of 2 for each half second flown. At 1.3 s,
        // 2.6 is cut to 2, so a flay of 6 becomes 10.
        moveTo(static_cast<float>(skillConfig.flay) +
               2.f * static_cast<float>(static_cast<int>(2.f * curTimer)));
    }
    // Grows steadily from normal size, reaching four times that after one second.
    const float s = 1.f + 3.f * curTimer;
    bulletOf(*this).setLocalScale({s, s});
}

void SpeedWeapon::onTriggerEnter(engine::Entity& other) {
    hurtHero(other, skillConfig.atk);
}

void SpeedWeapon::onDisable() {
    engine::World::current().tweens().kill(moveTweener);
    // Keeps update idle until the next OnInit.
    launched_ = false;
}

// The owner, the boss flag and the record have to be set before SetPosition, which reads them.
// SetPosition in turn finds the animator that the trigger needs.
void BeamWeapon::OnInit(engine::EntityRef monster, bool isBoss, const SpecialSkillClass& config) {
    owner = monster;
    ownerIsBoss = isBoss;
    skillConfig = config;
    animationNameHash = stateHash(config.nme);
    // Clears what the previous use saw; otherwise update could take that old strike for one that
    // has just ended.
    lastAnimationNameHash = 0;
    SetPosition();
    if (animator != nullptr) animator->SetTrigger(animatorStr);
    playing = true;
    startSequence(hitCheck());
}

void BeamWeapon::SetPosition() {
    animator = entity().getComponent<engine::Animator>();
    if (auto* sprite = entity().getComponent<engine::Sprite>()) {
        // Sized by the strike's picture: between strikes the sprite shows nothing.
        std::string_view picture = sprite->sprite;
        if (animator != nullptr) {
            // States and clips are matched by index, so the loop stops at the shorter list. The
            // record's name doubles as the name of the strike state.
            for (size_t i = 0; i < animator->states.size() && i < animator->clips.size(); ++i) {
                if (animator->states[i] == skillConfig.nme) picture = animator->clips[i];
            }
        }
        const engine::SpriteMeta& meta = engine::RenderBackend::active().image(picture).meta;
        const engine::Vec2 scale = entity().localScale();
        // An animation sheet counts by its single frame; a plain picture has no frame size and
        // counts whole.
        const int w = meta.frameWidth > 0 ? meta.frameWidth : meta.width;
        const int h = meta.frameHeight > 0 ? meta.frameHeight : meta.height;
        // Pixels become world units: 1600 pixels at 100 per unit and scale 1 give 16.
        size = {static_cast<float>(w) / sprite->pixelsPerUnit * scale.x,
                static_cast<float>(h) / sprite->pixelsPerUnit * scale.y};
    }
    SpecialBattle* b = battle();
    const engine::Entity* hero = b != nullptr ? b->hero() : nullptr;
    const engine::Vec2 origin = b != nullptr ? b->screenOrigin() : engine::Vec2{};
    const engine::Vec2 screen = b != nullptr ? b->screenSize() : engine::Vec2{};
    // Starts at the left edge of the screen, halfway up. A boss's beam stays at that height, while
    // an ordinary monster's takes the monster's own.
    startPos = {origin.x, origin.y + screen.y * 0.5f, 0.f};
    if (!ownerIsBoss) {
        if (const engine::Entity* monster = owner.get()) startPos.y = monster->position().y;
    }
    endPos = {startPos.x + screen.x * 0.5f, startPos.y, 0.f};
    // Shifted right by half its width, so a picture centred on the entity begins at the screen's
    // left edge.
    entity().setPosition(
        {startPos.x + size.x * 0.5f, startPos.y, hero != nullptr ? hero->position().z : 0.f});
}

// Skill 16 has no case, so that beam only does damage. When the result is false, buff and value
// are left untouched.
bool BeamWeapon::buffOf(int skillId, int& buff, float& value) {
    switch (skillId) {
        case 17:
            buff = static_cast<int>(HeroBuff::FrozenMove);
            value = 1.f;
            return true;
        case 18:
            buff = static_cast<int>(HeroBuff::AddHurt);
            value = 10.f;
            return true;
        case 19:
            buff = static_cast<int>(HeroBuff::ReverseMove);
            value = 1.f;
            return true;
        default:
            return false;
    }
}

engine::Task<> BeamWeapon::hitCheck() {
    co_await engine::wait(kHitDelay);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    // Looked up after the delay, since the battle may have ended while the beam was charging.
    SpecialBattle* b = battle();
    if (physics == nullptr || b == nullptr) co_return;
    // Brings the physics shapes up to date with entities moved since the last step, so the cast
    // meets the hero where it is now.
    physics->syncTransforms();
    std::vector<engine::CastHit> hits;
    // Sweeps a circle to the right from the screen's left edge with no length limit, so the hero's
    // height relative to the beam decides the hit, not its distance.
    physics->circleCastAll(startPos.xy(), radius, {1.f, 0.f}, engine::kUnlimited, engine::kAllLayers, hits);
    for (const engine::CastHit& hit : hits) {
        if (hit.entity == nullptr || !hit.entity->compareTag(kHeroTag)) continue;
        engine::Log::info("检测到 {}", hit.entity->name());
        int buff = 0;
        float value = 0.f;
        if (buffOf(skillConfig.id, buff, value))
            b->buffHero(static_cast<HeroBuff>(buff), kBuffSeconds, value);
        // The tag alone is enough for the buff, but damage is dealt only when the entity hit is
        // the battle's own hero.
        if (hit.entity == b->hero()) b->hurtHero(static_cast<float>(skillConfig.atk));
    }
}

// Watches for the change from the strike state to another one. The strike must have been seen in
// an earlier update, so the states before it do not end the beam too soon.
void BeamWeapon::update() {
    if (!playing || animator == nullptr) return;
    const size_t current = stateHash(animator->currentState());
    if (lastAnimationNameHash == animationNameHash && current != animationNameHash) {
        playing = false;
        lastAnimationNameHash = current;
        release(entity().ref());
        return;
    }
    lastAnimationNameHash = current;
}

void registerSpecialComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SpecialWeapon>("SpecialWeapon");
    ComponentRegistry::add<SpeedWeapon>("SpeedWeapon");
    // radius is registered as a field so that it can be set by name; it is half the thickness of
    // the band hitCheck sweeps.
    ComponentRegistry::add<BeamWeapon>("BeamWeapon").field("radius", &BeamWeapon::radius);
}

}  // namespace game
