/*
 * Turns two points into an angle: (0,0) to (0,5) gives 90.
 */
#include "game/frame/MyTool.h"

#include <cmath>

namespace game {

float MyTool::PointToAngle(engine::Vec2 p1, engine::Vec2 p2) {
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.f / engine::kPi;
}

}  // namespace game
