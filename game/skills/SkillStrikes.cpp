// The skills that strike at once or stand by the hero: the sword wave (1), the freeze (2), the blades
// (4), the hatchet (6), the petals (8), the vortex (10) and the pepper's flame (100).
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillBattle.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

constexpr float kSwordSeconds = 2.f;
constexpr float kFreezeCharge = 2.f;
constexpr float kFreezeRadius = 40.f;
constexpr engine::Vec3 kBladesAt{2.f, 2.f, 0.f};
constexpr float kHatchetSeconds = 1.1f;
constexpr float kPetalSeconds = 3.f;
constexpr float kVortexAhead = 20.f;  // to the hero's right
constexpr float kVortexRadius = 50.f;
constexpr float kVortexSeconds = 3.f;
constexpr int kPull = 6;
constexpr float kPepperDelay = 0.2f;
constexpr int kPepperProp = 9;  // the pickup record whose number is the flame's seconds

// Tolerates a missing part and a part without an Animator, so lookups can be passed in unchecked.
void restart(engine::Entity* part) {
    if (part == nullptr) return;
    if (auto* anim = part->getComponent<engine::Animator>()) anim->restartFirstState();
}

}  // namespace

void Skill::startSword() {
    setColliderEnabled(true);
    armSelf();
    startSequence(closeAfter(kSwordSeconds));
}

void Skill::startFreeze() {
    startSequence(freezeBlast());
}

// The search runs after the charge, so it strikes the monsters that are in range when the blast
// goes off, not those near at the start. Without a battle the skill still closes.
engine::Task<> Skill::freezeBlast() {
    co_await engine::wait(kFreezeCharge);
    if (SkillBattle* b = battle()) {
        engine::Vec3 origin = originPosition();
        const std::vector<engine::EntityRef>& found = monstersWithin(origin, kFreezeRadius);
        for (size_t i = 0; i < found.size(); ++i) {
            engine::Entity* monster = found[i].get();
            // A reference can outlive its monster, so each is resolved just before use and an
            // empty one is skipped.
            if (monster == nullptr) continue;
            b->freeze(*monster, skillDataStruct.ending);
            b->hitBySkill(*monster, skillDataStruct, origin);
        }
    }
    closeSkill();
}

void Skill::startBlades() {
    entity().setLocalPosition(kBladesAt);
    armChildren();
    // The blades last as long as the record says, unlike the sword, hatchet, petals and vortex,
    // which have fixed times here.
    startSequence(closeAfter(skillDataStruct.ending));
}

void Skill::startHatchet() {
    engine::Entity* hatchet = part("hatchet");
    restart(part("hatchet/fire"));
    restart(hatchet);
    // restart accepts null, but arm needs a real entity, hence the check at this point only.
    if (hatchet != nullptr) arm(*hatchet);
    startSequence(closeAfter(kHatchetSeconds));
}

void Skill::startPetals() {
    armChildren();
    startSequence(closeAfter(kPetalSeconds));
}

void Skill::startVortex() {
    setColliderEnabled(true);
    armSelf();
    engine::Vec3 hero = heroPosition();
    entity().setPosition({hero.x + kVortexAhead, hero.y, 0.f});
    if (SkillBattle* b = battle()) {
        // Read after the move, so the search and the pull share the vortex's new place: with the
        // hero at x = 5 the centre is at x = 25.
        engine::Vec3 centre = entity().position();
        const std::vector<engine::EntityRef>& found = monstersWithin(centre, kVortexRadius);
        for (size_t i = 0; i < found.size(); ++i) {
            if (engine::Entity* monster = found[i].get()) b->specialMove(*monster, centre, kPull);
        }
    }
    startSequence(closeAfter(kVortexSeconds));
}

void Skill::startPepper() {
    engine::Log::info("skillId == 100");
    entity().setLocalRotation(0.f);
    armSelf();
    startSequence(pepperSpan());
}

// With a record number of 5 the collider is on from 0.2 s and the skill closes at 5.2 s. A missing
// record counts as 0 seconds, so the skill then closes right after the delay.
engine::Task<> Skill::pepperSpan() {
    co_await engine::wait(kPepperDelay);
    setColliderEnabled(true);
    const PropClass* pepper = DbManager::Instance().getPropDataById(kPepperProp);
    int seconds = pepper != nullptr ? pepper->number : 0;
    engine::Log::info("endSKill100 === {}", seconds);
    co_await engine::wait(static_cast<float>(seconds));
    closeSkill();
}

}  // namespace game
