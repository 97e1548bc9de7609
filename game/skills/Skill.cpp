#include "game/skills/Skill.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace game {

void Skill::awake() {
    boxCollider2D = entity().getComponent<engine::BoxCollider>();
    if (boxCollider2D != nullptr) boxCollider2D->setEnabled(false);
}

void Skill::Play(int sId, engine::EntityRef origin, const SkillDataStruct& sData) {
    skillId = sId;
    oTransform = origin;
    skillDataStruct = sData;
    engine::Log::info("sId == {}", sId);
}

}  // namespace game
