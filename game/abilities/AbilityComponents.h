#pragma once

namespace game {

// Makes the weapon components known to templates.
void registerAbilityComponents();

}  // namespace game
