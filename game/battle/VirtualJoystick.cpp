/*
 * Gives the steering vector that the whole program shares its storage.
 */
#include "game/battle/VirtualJoystick.h"

namespace game {

engine::Vec2 VirtualJoystick::keyboardAxes;

}  // namespace game
