#pragma once

#include <cstdint>

namespace engine {

class Entity;

// A weak reference to an entity: reads as none once the entity is destroyed, even if its slot is reused
// or its world is gone and another has taken its place.
struct EntityRef {
    uint32_t index = 0;
    uint32_t generation = 0;

    Entity* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    bool operator==(const EntityRef&) const = default;
};

// A weak reference to a component, valid as long as the entity that carries it.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(EntityRef owner, T* component) : owner_(owner), component_(component) {}

    T* get() const { return owner_.alive() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = {}; }
    EntityRef owner() const { return owner_; }

private:
    EntityRef owner_;
    T* component_ = nullptr;
};

}  // namespace engine
