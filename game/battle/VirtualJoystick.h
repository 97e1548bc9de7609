#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// The on-screen stick the hero reads ("myJoystick", "Joystick2"). The input layer writes the axes and
// raises the move events; the battle only reads them. Until the UI toolkit's own joystick is merged
// this is the component the scene carries on those entities.
class VirtualJoystick : public engine::Component {
public:
    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }

    void addMoveStart(std::function<void()> listener) { moveStart_.push_back(std::move(listener)); }
    void addMoveEnd(std::function<void()> listener) { moveEnd_.push_back(std::move(listener)); }

    // What the input layer calls: a drag started, moved or ended.
    void press(engine::Vec2 axes);
    void release();

    // The raw keyboard axes "Horizontal" and "Vertical" of the desktop build, written by the window
    // layer every frame; zero elsewhere.
    static engine::Vec2 keyboardAxes;

private:
    engine::Vec2 axes_;
    bool held_ = false;
    std::vector<std::function<void()>> moveStart_;
    std::vector<std::function<void()>> moveEnd_;
};

}  // namespace game
