#pragma once

#include "engine/core/Math.h"

namespace game {

// Steering written by code instead of a player (the headless autopilot): while not zero, the hero
// takes it as the raw keyboard axes of the desktop build.
struct VirtualJoystick {
    static engine::Vec2 keyboardAxes;
};

}  // namespace game
