#pragma once

#include "engine/core/Component.h"

namespace game {

// Stand-in until the treasure-box panel is built: a picked-up box is logged and not opened, and the
// battle goes on.
class treasureBoxPanel : public engine::Component {
public:
    void updateList();
};

}  // namespace game
