/*
 * Ties the text names of the physics components and their fields to C++ members in
 * ComponentRegistry; both collider types pass through one shared helper before adding their own
 * dimension.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The fields every collider shares; member pointers of the base are named through T for the builder.
template <typename T>
ComponentTypeBuilder<T>& colliderFields(ComponentTypeBuilder<T>& b) {
    // These members are declared in Collider, so &T::isTrigger is a bool Collider::*; spelling out
    // the field type lets it convert to a member pointer of T.
    return b.template field<bool>("isTrigger", &T::isTrigger)
        .template field<Vec2>("offset", &T::offset)
        .template field<float>("density", &T::density);
}

}  // namespace

void registerPhysicsComponents() {
    // The body type is set by name through a setter; the rest bind directly to data members.
    ComponentRegistry::add<Rigidbody>("Rigidbody")
        .property("bodyType", &Rigidbody::setBodyTypeName)
        .field("mass", &Rigidbody::mass)
        .field("useAutoMass", &Rigidbody::useAutoMass)
        .field("linearDamping", &Rigidbody::linearDamping)
        .field("angularDamping", &Rigidbody::angularDamping)
        .field("gravityScale", &Rigidbody::gravityScale)
        .field("freezeRotation", &Rigidbody::freezeRotation);
    // Held in a variable because colliderFields takes a non-const reference, which cannot bind to
    // a temporary.
    auto circle = ComponentRegistry::add<CircleCollider>("CircleCollider");
    colliderFields(circle).field("radius", &CircleCollider::radius);
    auto box = ComponentRegistry::add<BoxCollider>("BoxCollider");
    colliderFields(box).field("size", &BoxCollider::size);
}

}  // namespace engine
