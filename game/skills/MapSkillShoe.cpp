/*
 * Drops a shoe on the place where the hero stood at the firing. Handler takes a mark from the
 * battle and starts the WeaponShoe inside it. Play then sets the mark down, hides the shoe and
 * starts two timers: one shows the shoe, the other gives the mark back.
 */
#include "game/skills/MapSkillShoe.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialServices.h"

namespace game {

void MapSkillShoe::Handler() {
    SpecialBattle* b = SpecialServices::Instance().battle;
    engine::Entity* mark = b != nullptr ? b->takeSpecial("MapSkill1") : nullptr;
    if (mark == nullptr) return;
    if (auto* shoe = mark->getComponentInChildren<WeaponShoe>(true)) shoe->Play();
}

void WeaponShoe::Play() {
    engine::Entity* mark = entity().parent();
    SpecialBattle* b = SpecialServices::Instance().battle;
    if (mark == nullptr || b == nullptr) return;
    mark->setActive(true);
    entity().setActive(false);
    if (const engine::Entity* hero = b->hero()) mark->setPosition(hero->position());
    engine::World& world = engine::World::current();
    const float d = world.random.range(1.f, 2.f);
    engine::TweenManager& tweens = world.tweens();
    // The same shoe may be played again, and a timer left from before would show or remove it too
    // early.
    tweens.kill(land_);
    tweens.kill(lift_);
    const engine::EntityRef shoe = entity().ref();
    const engine::EntityRef markRef = mark->ref();
    land_ = tweens.value(0.f, 1.f, d, [](float) {}).onComplete([shoe] {
        if (engine::Entity* e = shoe.get()) e->setActive(true);
    });
    // Both timers start now: with d = 1.5 the shoe appears at 1.5 seconds and the mark goes at 2.
    lift_ = tweens.value(0.f, 1.f, d + kLandedSeconds, [](float) {}).onComplete([markRef] {
        engine::Entity* e = markRef.get();
        SpecialBattle* battle = SpecialServices::Instance().battle;
        if (e == nullptr) return;
        if (battle != nullptr) {
            battle->releaseSpecial(*e);
        } else {
            e->setActive(false);
        }
    });
}

void WeaponShoe::onTriggerEnter(engine::Entity& other) {
    SpecialBattle* b = SpecialServices::Instance().battle;
    if (b == nullptr) return;
    if (other.compareTag("character")) {
        // Half of what is left, not of the full health: 80 loses 40, and a second hit then takes
        // 20.
        b->hurtHero(b->heroHealth() * 0.5f);
    } else if (other.compareTag("enemy")) {
        b->hitMonster(other, kMonsterDamage);
    }
}

void WeaponShoe::onDestroy() {
    if (!engine::World::exists()) return;
    engine::TweenManager& tweens = engine::World::current().tweens();
    tweens.kill(land_);
    tweens.kill(lift_);
}

}  // namespace game
