#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EntityRef.h"

namespace engine::physics {

enum class ContactKind : uint8_t { Trigger, Collision };

// One collider of a contact, with the entities its callbacks go to: the collider's own entity and, when
// the collider sits below its Rigidbody's entity, that entity too.
struct ContactSide {
    uint32_t collider = 0;
    uint32_t generation = 0;
    EntityRef entity;
    EntityRef bodyEntity;
};

struct Contact {
    uint64_t key = 0;  // (lower collider slot << 32) | higher: a is always the lower slot
    ContactSide a;
    ContactSide b;
    ContactKind kind = ContactKind::Trigger;
    bool announced = false;  // its enter callbacks have gone out, so it owes an exit
    bool alive = true;
};

// The contacts of consecutive steps and their callbacks. A step lists what touches (begin, add, end);
// deliver() compares it with what touched at the last delivery and calls, contact by contact in key
// order, onTriggerEnter/Stay/Exit or onCollisionEnter/Stay/Exit on the components of both sides, side
// a first. Callbacks go only to enabled components of active, living entities, with the other side's
// collider entity as `other`, and only while that entity lives.
//
// A collider that goes away (disabled, deactivated, destroyed) ends its contacts at once: the exits go
// out right then, while both entities still exist; during a delivery they go out after the callback
// that caused them.
class ContactTracker {
public:
    void beginStep();
    void add(const Contact& contact) { current_.push_back(contact); }
    void endStep();
    void deliver();
    // notify false: its contacts are dropped without exit callbacks.
    void removeCollider(uint32_t slot, uint32_t generation, bool notify = true);
    // Drops everything without callbacks (the physics world is going away).
    void reset();

    size_t activeCount() const { return active_.size(); }
    const std::vector<Contact>& active() const { return active_; }

private:
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        uint32_t index;   // into active_ for Enter and Stay
        Contact contact;  // the ended contact for Exit
    };
    void dispatch(const Contact& c, Phase phase);
    void flushExits();
    void countContacts();

    std::vector<Contact> active_;   // announced or about to be, sorted by key
    std::vector<Contact> current_;  // found by the last step, sorted by key after endStep()
    std::vector<Contact> next_;
    std::vector<Event> events_;
    std::vector<Contact> pendingExits_;
    std::vector<uint32_t> perCollider_;  // live active_ contacts per collider slot
    bool currentPending_ = false;        // current_ holds a step not yet delivered
    bool delivering_ = false;
    bool flushing_ = false;
};

}  // namespace engine::physics
