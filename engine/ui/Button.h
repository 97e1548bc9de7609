#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Listeners.h"

namespace engine {

// A pressable control. It catches pointers over its rect; a press released over it clicks. Its
// entity's image is tinted with `pressedColor` while held and `disabledColor` while not
// interactable. Listeners run in the order they were added; a button that is not interactable
// ignores presses.
class Button : public Component {
public:
    bool interactable = true;
    Vec3 pressedColor{0.75f, 0.75f, 0.75f};
    Vec3 disabledColor{0.55f, 0.55f, 0.55f};

    void addListener(std::function<void()> listener) { onClick_.add(std::move(listener)); }
    void removeAllListeners() { onClick_.clear(); }
    // What a press does: the input layer calls it when a pointer is released over the button.
    void click();

    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }
    // The keyboard's or gamepad's focus is on it: drawn with a frame.
    bool focused() const { return focused_ && interactable; }
    void setFocused(bool focused) { focused_ = focused; }
    // The tint its image draws with now.
    Vec3 tint() const;

    void onDisable() override { held_ = focused_ = false; }

private:
    Listeners<> onClick_;
    bool held_ = false;
    bool focused_ = false;
};

}  // namespace engine
