#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Tween.h"

namespace game {

// The first screen: the logo, then the health advice, then it closes itself. Timed on real time,
// since the menus run at time scale 0.
class LogoUI : public engine::Component {
public:
    float logoTime = 1.5f;
    float allTime = 3.f;

    void start() override;

private:
    engine::EntityRef logo;
    engine::EntityRef advice;
    float logoProgress = 0.f;
    float allProgress = 0.f;
};

}  // namespace game
