#pragma once

namespace game {

// The hero skills' components, by the names their templates use.
void registerSkillComponents();

}  // namespace game
