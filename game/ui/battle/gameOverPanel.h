#pragma once

#include "engine/core/Component.h"

namespace game {

// Stand-in until the end panel is built: before it is shown it closes the battle's statistics, sends
// the report and logs it, as the end panel does; its result pages and the way out come later.
class gameOverPanel : public engine::Component {
public:
    void showDetail();
};

}  // namespace game
