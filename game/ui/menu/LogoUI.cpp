#include "game/ui/menu/LogoUI.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

// In start, not awake: the screen manager sets the stacking order right after creation, and the logo
// must end up above it.
void LogoUI::start() {
    if (auto* canvas = entity().getComponent<engine::Canvas>()) canvas->sortingOrder = 1000;
    engine::Entity* logoPart = entity().find("logo");
    engine::Entity* advicePart = entity().find("advice");
    logo = logoPart ? logoPart->ref() : engine::EntityRef{};
    advice = advicePart ? advicePart->ref() : engine::EntityRef{};
    if (advicePart) advicePart->setActive(false);

    auto& tweens = engine::World::current().tweens();
    tweens.value(0.f, 1.f, logoTime, [this](float v) { logoProgress = v; })
        .setEase(engine::Ease::Linear)
        .setRealtime()
        .setOwner(entity().ref())
        .onComplete([this] {
            if (engine::Entity* e = logo.get()) e->setActive(false);
            if (engine::Entity* e = advice.get()) e->setActive(true);
        });
    tweens.value(0.f, 1.f, allTime, [this](float v) { allProgress = v; })
        .setEase(engine::Ease::Linear)
        .setRealtime()
        .setOwner(entity().ref())
        .onComplete([this] { entity().destroy(); });
}

}  // namespace game
