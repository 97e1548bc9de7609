// The off-screen pointer of a waiting partner, on the edge of the battle screen towards it.
#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "game/abilities/TalentManager.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"

namespace game {

namespace {

constexpr int kPointerEveryFrames = 5;

// The screen in the battle screen's own units, where the pointer's local position is read.
engine::Vec2 canvasSize(const engine::Entity& tip, engine::Vec2 screenPixels) {
    // The nearest Canvas above the pointer sets the units; without one the screen is fitted to
    // 1920 by 1080.
    for (const engine::Entity* e = tip.parent(); e != nullptr; e = e->parent()) {
        if (const auto* canvas = e->getComponent<engine::Canvas>()) return canvas->fit(screenPixels).size;
    }
    return engine::fitCanvas(screenPixels, {1920.f, 1080.f}).size;
}

}  // namespace

void Partner::showPointer(bool visible) {
    if (engine::Entity* tip = tipGameObject.get(); tip != nullptr && tip->activeSelf() != visible)
        tip->setActive(visible);
}

// On a 1920 by 1080 screen, d = (10, 2) is flatter than 0.5625, so x is 860 and y is 0.2 * 960 =
// 192. For (2, 10) it is the top edge, with y 440 and x 0.2 * 540 = 108. std::clamp needs a lower
// bound no greater than the upper, so the screen must be at least 200 by 140 units.
engine::Vec2 Partner::pointerPlace(engine::Vec2 d, engine::Vec2 screen) {
    const float W = std::floor(screen.x), H = std::floor(screen.y);
    const float halfW = std::floor(W / 2.f), halfH = std::floor(H / 2.f);
    if (d.x != 0.f && std::abs(d.y / d.x) < H / W) {
        const float x = d.x > 0.f ? halfW - 100.f : 100.f - halfW;
        const float y = std::clamp(d.y / std::abs(d.x) * W * 0.5f, 40.f - halfH, halfH - 100.f);
        return {x, y};
    }
    const float y = d.y > 0.f ? halfH - 100.f : 40.f - halfH;
    // d.y is 0 here only when d.x is too, a partner exactly on the hero; the pointer then sits at
    // the bottom centre.
    const float x =
        d.y != 0.f ? std::clamp(d.x / std::abs(d.y) * H * 0.5f, 100.f - halfW, halfW - 100.f) : 0.f;
    return {x, y};
}

void Partner::updateTipHead() {
    // Checked ahead of the frame counter, so without the talent the pointer is hidden at once.
    if (TalentManager::Instance().abilitySysData.pointer <= 0) {
        showPointer(false);
        return;
    }
    if (++gameHeadTimer < kPointerEveryFrames) return;
    gameHeadTimer = 0;
    engine::Entity* tip = tipGameObject.get();
    const engine::Camera* camera = engine::Camera::main();
    const PartnerBattle* battle = PartnerManager::Instance().battle;
    const engine::Entity* heroEntity = battle != nullptr ? battle->hero() : nullptr;
    if (tip == nullptr || camera == nullptr || heroEntity == nullptr) return;
    const engine::Vec2 pixels = engine::RenderBackend::active().outputSize();
    const engine::Vec3 onScreen = camera->WorldToScreenPoint(entity().position());
    // This test is in output pixels, while the placement below uses canvas units; mixing the two
    // would misplace the pointer.
    const bool outside =
        onScreen.x < 0.f || onScreen.x > pixels.x || onScreen.y < 0.f || onScreen.y > pixels.y;
    showPointer(outside);
    if (!outside) return;
    const engine::Vec3 d = entity().position() - heroEntity->position();
    const engine::Vec2 at = pointerPlace({d.x, d.y}, canvasSize(*tip, pixels));
    tip->setLocalPosition({at.x, at.y, tip->localPosition().z});
}

}  // namespace game
