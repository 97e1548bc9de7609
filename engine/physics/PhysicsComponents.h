#pragma once

namespace engine {

// Makes Rigidbody, CircleCollider and BoxCollider known to templates, with their fields:
// Rigidbody: bodyType ("Static" / "Kinematic" / "Dynamic"), mass, useAutoMass, linearDamping,
//            angularDamping, gravityScale, freezeRotation;
// CircleCollider: radius, offset, isTrigger, density;
// BoxCollider: size, offset, isTrigger, density.
void registerPhysicsComponents();

}  // namespace engine
