#pragma once

#include "engine/core/Component.h"

namespace game {

// Stand-in until the pause panel is built: the top bar's pause button is logged and the battle goes on.
class battlePauseUI : public engine::Component {
public:
    void showDetail();
    // Leaving the battle: the panel closes and the end panel opens; the battle stays paused.
    void logoutBattleCab();
};

}  // namespace game
