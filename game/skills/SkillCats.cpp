// Skill 3: eight cats run out in a star; each that meets a monster sets fire where it stands, and the
// first fire to burn out closes the skill.
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillParts.h"

namespace game {

namespace {

// An ending of 2 seconds gives a run of 30 units; a longer ending lengthens the run and leaves the
// average speed at 15 units per second.
constexpr float kRunPerSecond = 15.f;  // the run's length is this times its seconds
constexpr float kDegreesApart = 45.f;
constexpr float kFireFade = 0.5f;

// The cats that run to the left (3 to 6, between 135 and 270 degrees) face that way.
bool runsLeft(int index) {
    return index >= 3 && index <= 6;
}

void setEnd(engine::Entity& fire, bool ended) {
    if (auto* anim = fire.getComponent<engine::Animator>()) anim->SetBool("isEnd", ended);
}

}  // namespace

void Skill::startSKill3() {
    engine::Vec3 origin = originPosition();
    // Cats go back to local zero when their run ends, so moving their parent here makes them start
    // from the origin.
    entity().setPosition(origin);
    engine::TweenManager& tweens = engine::World::current().tweens();
    float length = kRunPerSecond * skillDataStruct.ending;
    for (int i = 0; i < kCats; ++i) {
        engine::Entity* cat = part(catName(i));
        if (cat == nullptr) continue;
        cat->setActive(true);
        if (auto* sprite = cat->getComponent<engine::Sprite>()) sprite->flipX = runsLeft(i);
        float radians = kDegreesApart * static_cast<float>(i) * engine::kDegToRad;
        // For cat 2 and an ending of 2 seconds the angle is 90 degrees and the length 30, so it
        // runs to 30 units straight above the origin.
        engine::Vec3 to = origin + engine::Vec3{std::cos(radians), std::sin(radians), 0.f} * length;
        // On a repeated firing the cat's last tween may still be running or paused. It is killed
        // before its handle is overwritten, since afterwards nothing here could reach it.
        tweens.kill(catTweens_[static_cast<size_t>(i)]);
        catTweens_[static_cast<size_t>(i)] = tweens.move(cat->ref(), to, skillDataStruct.ending)
                                                 .setOwner(entity().ref())
                                                 .onComplete([self = engine::handleOf(*this)] {
                                                     // The tween may finish after the component is gone,
                                                     // so it holds a handle that then yields nullptr, not
                                                     // a bare pointer.
                                                     if (Skill* skill = self.get()) skill->endCat();
                                                 });
    }
}

// The cat's number picks the fire: "yan5" lights "fire5". It reads the cat's position, so it has
// to run before SkillCat puts the cat back to local zero. A name without a number from 0 to 7 is
// ignored.
void Skill::showFire(engine::Entity& cat) {
    std::optional<int> n = partNumber(cat.name());
    if (!n || *n < 0 || *n >= kCats) return;
    engine::Entity* fire = part(fireName(*n));
    if (fire == nullptr) return;
    fire->setActive(true);
    // Clears an end flag that a burn cut short could have left set.
    setEnd(*fire, false);
    fire->setPosition(cat.position());
    arm(*fire);
    startSequence(endSKill3_fire());
}

// A paused run does not complete, so this cat will not call endCat for the others still running.
// The handle stays valid for the kill in startSKill3 or onDisable.
void Skill::pauseCatRun(const engine::Entity& cat) {
    std::optional<int> n = partNumber(cat.name());
    if (!n || *n < 0 || *n >= kCats) return;
    engine::World::current().tweens().pause(catTweens_[static_cast<size_t>(*n)]);
}

// The first run to complete resets all eight cats, not just its own. The later completions repeat
// this without further effect.
void Skill::endCat() {
    for (int i = 0; i < kCats; ++i) {
        if (engine::Entity* cat = entity().find(catName(i))) {
            cat->setActive(false);
            cat->setLocalPosition({0.f, 0.f, 0.f});
        }
    }
}

// With an ending of 3 seconds the skill closes 3.5 seconds after the first fire is lit. Fires lit
// later are ended along with it, however short their own burn was.
engine::Task<> Skill::endSKill3_fire() {
    co_await engine::wait(skillDataStruct.ending);
    for (int i = 0; i < kCats; ++i) {
        engine::Entity* fire = entity().find(fireName(i));
        if (fire != nullptr && fire->activeSelf()) setEnd(*fire, true);
    }
    co_await engine::wait(kFireFade);
    for (int i = 0; i < kCats; ++i) {
        engine::Entity* fire = entity().find(fireName(i));
        if (fire == nullptr) continue;
        // The flag goes back to false before the fire is hidden, so the next firing does not begin
        // in the ending state.
        if (fire->activeSelf()) setEnd(*fire, false);
        fire->setActive(false);
    }
    engine::Log::info("SKILL  endSKill3_fire");
    closeSkill();
}

}  // namespace game
