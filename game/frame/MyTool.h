#pragma once

#include "engine/core/Math.h"

namespace game {

struct MyTool {
    // Direction from p1 to p2 in degrees, -180 to 180.
    static float PointToAngle(engine::Vec2 p1, engine::Vec2 p2);
};

}  // namespace game
