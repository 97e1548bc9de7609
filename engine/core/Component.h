#pragma once

#include <cstdint>

#include "engine/core/EntityRef.h"
#include "engine/core/Sequence.h"

namespace engine {

class Entity;

// Behaviour attached to an entity. The entity calls, in this order: awake (once, when the entity
// first becomes active), onEnable, start (before the first update), then update / fixedUpdate /
// lateUpdate every frame while active and enabled, onDisable and finally onDestroy.
class Component {
public:
    // What the world renderer makes of a component, told by the drawn kinds themselves so that a frame
    // finds them without a cast per component.
    enum class Drawn : uint8_t { Nothing, Sprite, Text, Mask };

    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Entity& entity() const { return *entity_; }
    Drawn drawn() const { return drawn_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions only note that the component has nothing to do in that pass, so that the world
    // stops calling it there; an override does its work and never calls them.
    virtual void update() { idlePasses_ |= 1u << kUpdatePass; }
    virtual void fixedUpdate() { idlePasses_ |= 1u << kFixedPass; }
    virtual void lateUpdate() { idlePasses_ |= 1u << kLatePass; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts, reported by the physics once per fixed step.
    virtual void onTriggerEnter(Entity& /*other*/) {}
    virtual void onTriggerStay(Entity& /*other*/) {}
    virtual void onTriggerExit(Entity& /*other*/) {}
    virtual void onCollisionEnter(Entity& /*other*/) {}
    virtual void onCollisionStay(Entity& /*other*/) {}
    virtual void onCollisionExit(Entity& /*other*/) {}

    // A timed sequence owned by this component's entity: it ends when the entity is deactivated.
    SequenceHandle startSequence(Task<> task);
    void stopSequence(SequenceHandle& handle);

protected:
    explicit Component(Drawn drawn) : drawn_(drawn) {}

private:
    friend class Entity;
    friend class World;
    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable was called and onDisable not yet
    int updateSlot_ = -1;          // index in the world's update list
    static constexpr int kFixedPass = 0;
    static constexpr int kUpdatePass = 1;
    static constexpr int kLatePass = 2;
    uint8_t idlePasses_ = 0;  // a bit per pass whose base version ran
    Drawn drawn_ = Drawn::Nothing;
};

}  // namespace engine
