#pragma once

namespace game {

// Makes the battle world's components known to templates: the hero, the monsters, the ground, the
// pickups, breakables and damage numbers, and the joystick the hero reads.
void registerWorldComponents();

}  // namespace game
