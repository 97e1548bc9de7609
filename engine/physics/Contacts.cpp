#include "engine/physics/Contacts.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Headroom.h"

namespace engine::physics {

namespace {
// A crowd under fire keeps setting new peaks of contacts long after it is warm: the step's buffers are
// kept for this many a collider slot, as the slots change only when pools grow.
constexpr size_t kContactsPerCollider = 2;

enum class Call { Enter, Stay, Exit };

void invoke(Component& c, ContactKind kind, Call call, Entity& other) {
    if (kind == ContactKind::Trigger) {
        switch (call) {
            case Call::Enter:
                c.onTriggerEnter(other);
                break;
            case Call::Stay:
                c.onTriggerStay(other);
                break;
            case Call::Exit:
                c.onTriggerExit(other);
                break;
        }
    } else {
        switch (call) {
            case Call::Enter:
                c.onCollisionEnter(other);
                break;
            case Call::Stay:
                c.onCollisionStay(other);
                break;
            case Call::Exit:
                c.onCollisionExit(other);
                break;
        }
    }
}

// Calls every enabled component of `receiver` in component order, while the receiver stays active and
// both entities live (a callback may deactivate either; destruction is deferred to the end of the frame
// but loading a scene at once is not).
void notify(EntityRef receiver, EntityRef other, ContactKind kind, Call call) {
    Entity* e = receiver.get();
    Entity* o = other.get();
    if (e == nullptr || o == nullptr || !e->activeInHierarchy()) return;
    for (size_t i = 0; i < e->components().size(); ++i) {
        Component& c = *e->components()[i];
        if (c.enabled()) invoke(c, kind, call, *o);
        if (receiver.get() != e || other.get() != o || !e->activeInHierarchy()) return;
    }
}

void notifySide(const ContactSide& self, const ContactSide& other, ContactKind kind, Call call) {
    notify(self.entity, other.entity, kind, call);
    if (self.bodyEntity.generation != 0 && !(self.bodyEntity == self.entity)) {
        notify(self.bodyEntity, other.entity, kind, call);
    }
}

bool sameColliders(const Contact& x, const Contact& y) {
    return x.a.generation == y.a.generation && x.b.generation == y.b.generation;
}

bool involves(const Contact& c, uint32_t slot, uint32_t generation) {
    return (c.a.collider == slot && c.a.generation == generation) ||
           (c.b.collider == slot && c.b.generation == generation);
}

}  // namespace

void ContactTracker::beginStep() {
    current_.clear();
    reserveWithHeadroom(current_, perCollider_.size() * kContactsPerCollider);
    currentPending_ = false;
}

void ContactTracker::endStep() {
    std::sort(current_.begin(), current_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    currentPending_ = true;
}

void ContactTracker::dispatch(const Contact& c, Phase phase) {
    Call call = phase == Phase::Enter ? Call::Enter : phase == Phase::Stay ? Call::Stay : Call::Exit;
    notifySide(c.a, c.b, c.kind, call);
    notifySide(c.b, c.a, c.kind, call);
}

void ContactTracker::countContacts() {
    std::fill(perCollider_.begin(), perCollider_.end(), 0u);
    for (const Contact& c : active_) {
        if (!c.alive) continue;
        uint32_t hi = std::max(c.a.collider, c.b.collider);
        if (perCollider_.size() <= hi) perCollider_.resize(hi + 1, 0u);
        ++perCollider_[c.a.collider];
        ++perCollider_[c.b.collider];
    }
}

void ContactTracker::deliver() {
    if (delivering_) return;  // a callback stepping the world: the outer delivery goes on
    delivering_ = true;
    if (!currentPending_) {
        // No step since the last delivery: what touched then still touches.
        current_.clear();
        for (const Contact& c : active_) {
            if (c.alive) current_.push_back(c);
        }
    }
    currentPending_ = false;

    events_.clear();
    next_.clear();
    // active_ and next_ swap below, so each must hold a peak on its own; every step of the merge adds at
    // most one contact to next_ and an event for each side.
    const size_t roomFor = std::max(current_.size(), perCollider_.size() * kContactsPerCollider);
    reserveWithHeadroom(next_, roomFor);
    reserveWithHeadroom(events_, active_.size() + roomFor);
    size_t i = 0;
    size_t j = 0;
    while (i < active_.size() || j < current_.size()) {
        if (i < active_.size() && !active_[i].alive) {
            ++i;
            continue;
        }
        if (j < current_.size() && !current_[j].alive) {
            ++j;
            continue;
        }
        bool takeOld = j == current_.size() || (i < active_.size() && active_[i].key < current_[j].key);
        bool takeNew = i == active_.size() || (j < current_.size() && current_[j].key < active_[i].key);
        if (takeOld) {
            if (active_[i].announced) events_.push_back({Phase::Exit, 0, active_[i]});
            ++i;
        } else if (takeNew) {
            Contact c = current_[j++];
            c.announced = false;
            events_.push_back({Phase::Enter, static_cast<uint32_t>(next_.size()), {}});
            next_.push_back(c);
        } else {
            const Contact& old = active_[i++];
            Contact c = current_[j++];
            if (old.announced && old.kind == c.kind && sameColliders(old, c)) {
                c.announced = true;
                events_.push_back({Phase::Stay, static_cast<uint32_t>(next_.size()), {}});
            } else {
                if (old.announced) events_.push_back({Phase::Exit, 0, old});
                c.announced = false;
                events_.push_back({Phase::Enter, static_cast<uint32_t>(next_.size()), {}});
            }
            next_.push_back(c);
        }
    }
    active_.swap(next_);
    countContacts();

    for (const Event& e : events_) {
        if (e.phase == Phase::Exit) {
            dispatch(e.contact, Phase::Exit);
        } else {
            Contact& c = active_[e.index];
            if (c.alive) {
                if (e.phase == Phase::Enter) c.announced = true;
                Contact copy = c;  // callbacks may end it while they run
                dispatch(copy, e.phase);
            }
        }
        flushExits();
    }
    std::erase_if(active_, [](const Contact& c) { return !c.alive; });
    countContacts();
    delivering_ = false;
}

void ContactTracker::removeCollider(uint32_t slot, uint32_t generation, bool notify) {
    if (currentPending_) {
        for (Contact& c : current_) {
            if (c.alive && involves(c, slot, generation)) c.alive = false;
        }
    }
    if (slot < perCollider_.size() && perCollider_[slot] > 0) {
        for (Contact& c : active_) {
            if (!c.alive || !involves(c, slot, generation)) continue;
            c.alive = false;
            --perCollider_[c.a.collider];
            --perCollider_[c.b.collider];
            if (c.announced && notify) pendingExits_.push_back(c);
        }
        if (!delivering_) std::erase_if(active_, [](const Contact& c) { return !c.alive; });
    }
    if (!delivering_) flushExits();
}

void ContactTracker::flushExits() {
    if (flushing_) return;  // the loop below picks up what its callbacks add
    flushing_ = true;
    // Exits may cause more (a callback disabling another collider): take them until none are left.
    for (size_t k = 0; k < pendingExits_.size(); ++k) {
        Contact c = pendingExits_[k];
        dispatch(c, Phase::Exit);
    }
    pendingExits_.clear();
    flushing_ = false;
}

void ContactTracker::reset() {
    active_.clear();
    current_.clear();
    next_.clear();
    events_.clear();
    pendingExits_.clear();
    std::fill(perCollider_.begin(), perCollider_.end(), 0u);
    currentPending_ = false;
}

}  // namespace engine::physics
