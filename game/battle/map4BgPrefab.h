#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace game {

// The drifting background layer of maps 4 and 5: its "Canvas/Panel" swings to x 300 and back for
// ever, on real time so it keeps moving while the battle is paused.
class map4BgPrefab : public engine::Component {
public:
    static constexpr float kSwingX = 300.f;
    static constexpr float kSwingSeconds = 20.f;

    engine::TweenHandle swing;

    void start() override;
};

}  // namespace game
