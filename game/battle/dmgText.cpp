/*
 * Drives one damage number through its pooled life. Enabling it starts the return timer and
 * restores the full colour, and updates then move and fade it until the timer hands it back.
 */
#include "game/battle/dmgText.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/battle/ObjectPool.h"

namespace game {

void dmgText::awake() {
    tmp = entity().getComponent<engine::WorldText>();
}

void dmgText::onEnable() {
    // Started on enabling and not in awake, because a pooled number is woken once but shown many
    // times.
    startSequence(returnLater());
    alpha = {{255.f / 255.f, 50.f / 255.f, 50.f / 255.f}, 1.f};
}

engine::Task<> dmgText::returnLater() {
    co_await engine::wait(kLifeSeconds);
    DestroyObject();
}

void dmgText::update() {
    float dt = engine::World::current().time.deltaTime;
    float radians = entity().rotation() * engine::kDegToRad;
    // The entity's own up direction: rotation 0 gives (0, 1), 90 degrees gives (-1, 0).
    engine::Vec3 up{-std::sin(radians), std::cos(radians), 0.f};
    entity().setPosition(entity().position() + up * dt);
    // An exponential fade: at 60 frames a second a step keeps 29/30 of the alpha, leaving about
    // 0.02 after two seconds.
    alpha.a = engine::lerp(alpha.a, 0.f, 2.f * dt);
    if (tmp != nullptr) {
        tmp->color = alpha.rgb;
        tmp->alpha = alpha.a;
    }
}

void dmgText::DestroyObject() {
    if (ObjectPool::Instance != nullptr) {
        ObjectPool::Instance->ReturnObject(entity());
    } else {
        entity().setActive(false);
    }
}

}  // namespace game
