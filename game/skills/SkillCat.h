#pragma once

#include "engine/core/Component.h"

namespace game {

// One running cat of skill 3: the first monster it meets sets fire where it stands, and the cat is gone.
class SkillCat : public engine::Component {
public:
    void onTriggerEnter(engine::Entity& other) override;
};

}  // namespace game
