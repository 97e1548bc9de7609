/*
 * Turns a press into listener calls and the button's state into one tint.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick_.invoke();
}

Vec3 Button::tint() const {
    // Tested before held_, so a held button that is disabled takes the disabled colour.
    if (!interactable) return disabledColor;
    if (held_) return pressedColor;
    return {1.f, 1.f, 1.f};
}

}  // namespace engine
