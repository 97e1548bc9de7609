/*
 * Ties component types to the names and field keys that templates use for them, so it has to run
 * before such a template is instantiated.
 */
#include "game/skills/SkillComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/skills/BaseSkill.h"
#include "game/skills/GenSkill.h"
#include "game/skills/MapSkillElement.h"
#include "game/skills/MapSkillShoe.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillCat.h"
#include "game/skills/SpecialWeapons.h"

namespace game {

void registerSkillComponents() {
    using engine::ComponentRegistry;
    // The strings are what templates depend on: a C++ member can be renamed freely, but changing a
    // string, "onwerId" included, cuts off the templates that use it.
    ComponentRegistry::add<Skill>("Skill").field("skillId", &Skill::skillId);
    ComponentRegistry::add<GenSkill>("GenSkill").field("skillId", &GenSkill::skillId);
    ComponentRegistry::add<SkillCat>("SkillCat");
    ComponentRegistry::add<BaseSkill>("BaseSkill")
        .field("skillId", &BaseSkill::skillId)
        .field("onwerId", &BaseSkill::onwerId);
    registerSpecialComponents();
    ComponentRegistry::add<WeaponShoe>("WeaponShoe");
    ComponentRegistry::add<WeaponElement>("WeaponElement");
    ComponentRegistry::add<childFord>("childFord");
}

}  // namespace game
