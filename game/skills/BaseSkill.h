#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a skill's part with the skill and its owner's id; nothing reads it in a battle.
class BaseSkill : public engine::Component {
public:
    int skillId = 0;
    int onwerId = 0;
};

}  // namespace game
