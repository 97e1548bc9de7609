#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Marks a panel whose buttons the keyboard and the gamepad reach while it is open: the arrows, the
// d-pad or the left stick move the focus among its interactable buttons, Enter or A presses the
// focused one, Esc or B presses `backButton`. Of several open scopes the one drawn last (the topmost)
// has the keys. Paths are under the scope's entity; empty means none.
class FocusScope : public Component {
public:
    std::string backButton;   // what Esc or B presses; a scope without one swallows them
    std::string firstButton;  // where the focus starts; the topmost, leftmost button when empty
};

}  // namespace engine
