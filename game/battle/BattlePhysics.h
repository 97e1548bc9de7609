#pragma once

#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace game {

// The physics of a battle: gravity for the few bodies that ask for it, and the world's layer matrix.
std::unique_ptr<engine::PhysicsWorld> makeBattlePhysics();

}  // namespace game
