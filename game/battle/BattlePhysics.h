#pragma once

#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace game {

// The physics of a battle: no gravity (the ground is seen from above) and the world's layer matrix.
std::unique_ptr<engine::PhysicsWorld> makeBattlePhysics();

}  // namespace game
