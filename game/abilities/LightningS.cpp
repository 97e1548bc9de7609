/*
 * Adds an animation and two side children to Lightning's strike. prepareStrike hides the side
 * children, Attack shows them and followUp hides them again, so they are visible only during the
 * wait before the follow-up.
 */
#include "game/abilities/LightningS.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace game {

LightningS::LightningS() : Lightning(12) {}

bool LightningS::findParts() {
    engine::Entity* rig = requiredChild("rig");
    anim = rig ? rig->getComponent<engine::Animator>() : nullptr;
    // Reports only a rig without an animator; an absent rig is left to requiredChild.
    if (rig != nullptr && anim == nullptr)
        WeaponServices::Instance().report(abilityId, WeaponFault::MissingChild, "rig 动画");
    return anim != nullptr && requiredChild("left") != nullptr && requiredChild("right") != nullptr;
}

void LightningS::prepareStrike(engine::Vec3 target) {
    showOtherLight(false);
    // Formatted only when written: a strike allocates nothing in a quiet log.
    if (engine::Log::minLevel() <= engine::LogLevel::Info)
        engine::Log::info("vec == ({}, {}, {})", target.x, target.y, target.z);
}

void LightningS::showOtherLight(bool isShow) {
    if (engine::Entity* left = entity().find("left")) left->setActive(isShow);
    if (engine::Entity* right = entity().find("right")) right->setActive(isShow);
}

engine::Task<> LightningS::Attack() {
    if (anim != nullptr) anim->restartFirstState();
    showOtherLight(true);
    // The base coroutine does the waiting and reaches the followUp override below, which hides the
    // side children.
    co_await Lightning::Attack();
}

void LightningS::followUp() {
    showOtherLight(false);
    Lightning::followUp();
}

}  // namespace game
