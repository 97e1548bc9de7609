#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Entity;

// Every layer, for the layer masks of queries (a mask is a set of 1 << layer id, see Layers::mask).
constexpr uint32_t kAllLayers = 0xffffffffu;
// The length limit of a cast that has none.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// One collider met by a circle cast.
struct CastHit {
    Collider* collider = nullptr;
    Entity* entity = nullptr;  // the collider's entity
    float distance = 0.f;      // how far the circle travelled before touching; 0 when it started inside
    Vec2 point;                // where it first touched the collider
    Vec2 normal;               // the collider's surface normal there
};

}  // namespace engine
