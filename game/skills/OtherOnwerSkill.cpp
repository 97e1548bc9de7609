#include "game/skills/OtherOnwerSkill.h"

namespace game {

void OtherOnwerSkill::upLv(int /*id*/, int /*lv*/) {}

void OtherOnwerSkill::playSkillByPartner(int /*sId*/, int /*sLv*/, engine::EntityRef /*upTransform*/) {}

}  // namespace game
