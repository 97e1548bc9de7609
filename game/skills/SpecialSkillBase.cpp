/*
 * Times a monster's special attacks and launches their projectiles. makeSpecialSkill picks the
 * class from the record's id, StartSkill loads the first delay, and OnUpdate counts it down and
 * calls the virtual Handler on expiry. The handlers take entities from the battle's pool and pass
 * aim and record to the weapon component found on them, which then flies or strikes by itself. The
 * battle is looked up through SpecialServices at each use, so a firing without one has no effect.
 * The volley alone outlasts its handler, as a task on the world's scheduler.
 */
#include "game/skills/SpecialSkillBase.h"

#include <cmath>
#include <numbers>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialServices.h"
#include "game/skills/SpecialWeapons.h"

namespace game {

namespace {

constexpr float kVolleyGap = 0.4f;

SpecialBattle* battle() {
    return SpecialServices::Instance().battle;
}

// A free entity of the record's pool; a name with no pool is told once and gives none.
engine::Entity* takeFromPool(const SpecialSkillClass& record) {
    SpecialBattle* b = battle();
    // No battle is an ordinary state and stays silent; only a missing pool is reported.
    if (b == nullptr) return nullptr;
    engine::Entity* e = b->takeSpecial(record.nme);
    if (e == nullptr)
        SpecialServices::Instance().reportOnce("特殊技能 " + std::to_string(record.id) + " 没有对象池 " +
                                               record.nme + "，已略过");
    return e;
}

// Runs without an owner, so the volley goes on after the monster that fired it has died.
engine::Task<> volley(SpecialSkillClass record, engine::EntityRef monster) {
    // The record and the reference are held by value because they must last across the waits,
    // after the handler has returned. Monster and battle are looked up again for every bullet, and
    // the volley ends once either is gone.
    for (int i = 0; i < record.num; ++i) {
        engine::Entity* from = monster.get();
        SpecialBattle* b = battle();
        if (from == nullptr || b == nullptr) co_return;
        engine::Entity* bullet = takeFromPool(record);
        // This skips the wait as well, so a record without a pool runs through its loop at once.
        if (bullet == nullptr) continue;
        // Placed before it is activated, so a reused bullet does not show up where its last flight
        // ended.
        bullet->setPosition(from->position());
        bullet->setActive(true);
        const engine::Entity* hero = b->hero();
        if (auto* weapon = bullet->getComponentInChildren<SpecialWeapon>(true))
            weapon->OnInit(hero != nullptr ? hero->position() : from->position(), record);
        co_await engine::wait(kVolleyGap);
    }
}

}  // namespace

// A negative first delay stands for the record's cooldown: -1 with a cold of 8 gives 8 s, while 0
// fires on the first update. firstCD reads the parameter and not config, because config is
// declared after it and is not yet built at that point.
SpecialSkillBase::SpecialSkillBase(const SpecialSkillClass& record, SpecialSkillOwner* monster,
                                   float firstDelay, int count)
    : firstCD(firstDelay < 0.f ? static_cast<float>(record.cold) : firstDelay),
      skillCount(count),
      config(record),
      owner(monster) {}

const SpecialSkillClass* SpecialSkillBase::skillConfig() const {
    if (!config) engine::Log::error("specialSkill config is null");
    return config ? &*config : nullptr;
}

// Each start waits the first delay again, also after a pause. curCount is not reset, so the
// skillCount limit holds across pauses and restarts.
void SpecialSkillBase::StartSkill() {
    engine::Log::error("技能生效 monsterid {} 技能id {}", owner != nullptr ? owner->specialOwnerId() : 0,
                       id());
    Active = true;
    skillCD = firstCD;
}

void SpecialSkillBase::PauseSkill() {
    engine::Log::error("技能停止 monsterid {} 技能id {}", owner != nullptr ? owner->specialOwnerId() : 0,
                       id());
    Active = false;
}

// With a first delay of 2 and a cold of 5 the skill fires at about 2, 7 and 12 s. The timer is set
// anew rather than added to, so time overshot in a long frame is dropped, and one update fires at
// most once.
void SpecialSkillBase::OnUpdate() {
    if (!Active || (skillCount != -1 && curCount >= skillCount)) return;
    skillCD -= engine::World::current().time.deltaTime;
    if (skillCD > 0.f) return;
    const SpecialSkillClass* record = skillConfig();
    skillCD = record != nullptr ? static_cast<float>(record->cold) : 0.f;
    // Counted before Handler runs, so a firing that finds no hero, pool or battle still uses up
    // one of the allowed count.
    ++curCount;
    SpecialServices::Instance().countFiring(owner != nullptr ? owner->specialOwnerId() : 0, id());
    Handler();
}

void ContinueBullet::Handler() {
    const SpecialSkillClass* record = skillConfig();
    if (owner == nullptr || record == nullptr) return;
    engine::Entity& monster = owner->specialOwnerEntity();
    engine::Log::error("使用 连续子弹 技能{}", monster.name());
    engine::World::current().scheduler().start(volley(*record, monster.ref()));
}

// Fires all bullets in one call. Their targets lie on an arc around the monster with the hero's
// distance as radius, so each flies equally far.
void SectorBullet::Handler() {
    const SpecialSkillClass* record = skillConfig();
    if (owner == nullptr || record == nullptr) return;
    engine::Entity& monster = owner->specialOwnerEntity();
    engine::Log::error("使用 扇形子弹 技能{}", monster.name());
    SpecialBattle* b = battle();
    const engine::Entity* hero = b != nullptr ? b->hero() : nullptr;
    if (hero == nullptr) return;
    const engine::Vec3 from = monster.position();
    const engine::Vec2 toHero = hero->position().xy() - from.xy();
    const float a = std::atan2(toHero.y, toHero.x) * 180.f / std::numbers::pi_v<float>;
    const float distance = toHero.length();
    for (int i = 0; i < count; ++i) {
        // Centres the fan on the hero's direction. With a = 0, four bullets and 10 degrees between
        // them, the angles are -15, -5, 5 and 15.
        const float r = a - static_cast<float>(count - 1) * 0.5f * static_cast<float>(angleOffset) +
                        static_cast<float>(i * angleOffset);
        engine::Entity* bullet = takeFromPool(*record);
        if (bullet == nullptr) continue;
        const float rad = r * std::numbers::pi_v<float> / 180.f;
        bullet->setLocalRotation(r);
        bullet->setPosition(from);
        // SpeedWeapon enlarges the bullet in flight, so a reused one has to be set back to normal
        // size.
        bullet->setLocalScale({1.f, 1.f});
        bullet->setActive(true);
        // For a hero 10 units to the right, the bullet at 15 degrees aims about 9.66 right and
        // 2.59 up.
        const engine::Vec3 target{from.x + distance * std::cos(rad), from.y + distance * std::sin(rad),
                                  from.z};
        if (auto* weapon = bullet->getComponentInChildren<SpeedWeapon>(true)) weapon->OnInit(target, *record);
    }
}

// Sets no position here: BeamWeapon::OnInit places the beam itself from the screen and the owner.
void Beam::Handler() {
    const SpecialSkillClass* record = skillConfig();
    if (record == nullptr) return;
    engine::Log::error("使用 光柱 技能{}", owner != nullptr ? owner->specialOwnerEntity().name() : "");
    if (owner == nullptr) return;
    engine::Entity* beam = takeFromPool(*record);
    if (beam == nullptr) return;
    beam->setActive(true);
    if (auto* weapon = beam->getComponentInChildren<BeamWeapon>(true))
        weapon->OnInit(owner->specialOwnerEntity().ref(), owner->specialOwnerIsBoss(), *record);
}

// The id chooses only the behaviour. BeamWeapon::buffOf switches on the beam ids again for their
// effect on the hero, so a new beam id that should carry a buff needs a case there too.
std::unique_ptr<SpecialSkillBase> makeSpecialSkill(const SpecialSkillClass& record,
                                                   SpecialSkillOwner* monster, float firstDelay, int count) {
    switch (record.id) {
        case 1:
        case 2:
        case 3:
        case 4:
            return std::make_unique<ContinueBullet>(record, monster, firstDelay, count);
        case 9:
        case 10:
            return std::make_unique<SectorBullet>(record, monster, firstDelay, count);
        case 16:
        case 17:
        case 18:
        case 19:
            return std::make_unique<Beam>(record, monster, firstDelay, count);
        default:
            return std::make_unique<SpecialSkillBase>(record, monster, firstDelay, count);
    }
}

}  // namespace game
