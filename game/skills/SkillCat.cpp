#include "game/skills/SkillCat.h"

#include "engine/core/Entity.h"
#include "game/skills/Skill.h"

namespace game {

void SkillCat::onTriggerEnter(engine::Entity& other) {
    // Two monsters met in one step: the first one ended the run.
    if (!entity().activeInHierarchy() || !other.compareTag("enemy")) return;
    engine::Entity* parent = entity().parent();
    Skill* skill = parent != nullptr ? parent->getComponent<Skill>() : nullptr;
    if (skill != nullptr) {
        skill->showFire(entity());
        skill->pauseCatRun(entity());
    }
    entity().setActive(false);
    entity().setLocalPosition({0.f, 0.f, 0.f});
}

}  // namespace game
