/*
 * Looks up the image once in awake, then on each enabling sets its sprite from the current skillId
 * and starts the coroutine that switches the entity off again.
 */
#include "game/ui/battle/heroSkillPanel.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/skills/SkillManager.h"

namespace game {

void heroSkillPanel::awake() {
    engine::Entity* picture = entity().find("image");
    engine::Image* img = picture ? picture->getComponent<engine::Image>() : nullptr;
    if (img) image = engine::handleOf(*img);
}

void heroSkillPanel::onEnable() {
    const std::string sprite =
        "Sprite2D/skillLeft_Spr/left" + std::to_string(SkillManager::Instance().skillId);
    // A missing picture only logs a warning: the image keeps its former sprite, and the banner
    // still shows and hides.
    if (!engine::Resources::locate(sprite + ".png")) {
        engine::Log::warn("ex == 找不到图片 {}.png", sprite);
    } else if (engine::Image* img = image.get()) {
        img->sprite = sprite;
    }
    startSequence(hideLater());
}

engine::Task<> heroSkillPanel::hideLater() {
    co_await engine::wait(kShowSeconds);
    entity().setActive(false);
}

}  // namespace game
