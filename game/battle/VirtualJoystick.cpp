#include "game/battle/VirtualJoystick.h"

namespace game {

engine::Vec2 VirtualJoystick::keyboardAxes;

void VirtualJoystick::press(engine::Vec2 axes) {
    axes_ = axes;
    if (held_) return;
    held_ = true;
    for (auto& listener : moveStart_)
        listener();
}

void VirtualJoystick::release() {
    axes_ = {};
    if (!held_) return;
    held_ = false;
    for (auto& listener : moveEnd_)
        listener();
}

}  // namespace game
