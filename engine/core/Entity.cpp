/*
 * Runs the scene tree: transforms, child lists, and the awake, onEnable and onDisable callbacks.
 * Activation starts in refreshActive, which compares the wanted state with activeInHierarchy_ and
 * walks the subtree with wakeTree then enableTree, or with disableTree. The parent mirrors each
 * child's flag in childActive_ and activeChildren_, so the flag and the lists must change only
 * through setActiveInHierarchy, appendChild and removeChild. Callbacks can change the tree in the
 * middle of a walk, which is why the walks go by index and test the flags again.
 */
#include "engine/core/Entity.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

Entity* EntityRef::get() const {
    // Testing exists() first lets a reference that outlives its world read as null without calling
    // World::current().
    return World::exists() ? World::current().resolve(*this) : nullptr;
}

Entity::Entity(std::string name) : name_(std::move(name)) {
    // A World must be current when an entity is constructed. The pointer is kept, so the
    // destructor unregisters from this same world even if another is current by then.
    world_ = &World::current();
    self_ = world_->registerEntity(this);
}

Entity::~Entity() {
    // Children and components go first, while this entity can still be resolved by their callbacks.
    children_.clear();
    components_.clear();
    world_->unregisterEntity(self_);
}

namespace {

// Scales first, then rotates about z, leaving z alone. With p (1, 0), scale (2, 1) and 90 degrees,
// the scaled point (2, 0) becomes (0, 2).
Vec3 rotateScale(Vec3 p, float degrees, Vec2 scale) {
    float x = p.x * scale.x;
    float y = p.y * scale.y;
    if (degrees == 0.f) return {x, y, p.z};
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {x * c - y * s, x * s + y * c, p.z};
}

}  // namespace

Vec3 Entity::transformPoint(Vec3 local) const {
    Vec3 inParent = rotateScale(local, localRotation_, localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes transformPoint in reverse: ancestors from the root down, then position, rotation and
// scale. With position (10, 0), 90 degrees and scale 2, world (10, 4) gives d (0, 4), turns back
// to (4, 0) and divides to (2, 0). An axis scaled to zero has no inverse and yields 0.
Vec3 Entity::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 d = inParent - localPosition_;
    float r = -localRotation_ * kDegToRad;
    // Unturned, as nearly every entity is: the cosine and sine of a zero, exactly, without computing them.
    float c = r == 0.f ? 1.f : std::cos(r);
    float s = r == 0.f ? r : std::sin(r);
    float x = d.x * c - d.y * s;
    float y = d.x * s + d.y * c;
    return {localScale_.x != 0.f ? x / localScale_.x : 0.f, localScale_.y != 0.f ? y / localScale_.y : 0.f,
            d.z};
}

// A plain sum of degrees, not wrapped: 350 under a parent at 20 gives 370. Scale plays no part,
// even when negative.
float Entity::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

// Follows the first child with a matching name at each level and never backtracks to a later one
// of the same name. An empty path gives nullptr, not this entity, while a trailing slash is
// ignored: "bg/" finds "bg".
Entity* Entity::find(std::string_view path) const {
    const Entity* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Entity* next = nullptr;
        for (const auto& c : node->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(node == this ? nullptr : node);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child. This entity's own name is not tested.
Entity* Entity::findDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Entity* found = c->findDeep(name)) return found;
    }
    return nullptr;
}

// Scans the list because indexInParent_ is kept only under a parent, and roots need an index too.
// An entity absent from the list also gives 0.
size_t Entity::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void Entity::setParent(Entity* newParent, bool keepWorldPosition) {
    HORDE_ASSERT(newParent != this);
    // Read before detaching, while the old parent chain still applies. Only the position is
    // preserved later; local rotation and scale stay as they are, so their world values can
    // change.
    Vec3 world = position();
    auto owned = world_->detach(this);
    world_->insertUnder(std::move(owned), newParent);
    if (keepWorldPosition) setPosition(world);
    if (born_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Entity* Entity::createChild(std::string name) {
    auto child = std::make_unique<Entity>(std::move(name));
    return world_->adopt(std::move(child), this);
}

void Entity::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes, and no callback runs until the parent
    // becomes active.
    if (born_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Component& Entity::attach(std::unique_ptr<Component> component) {
    component->entity_ = this;
    drawnKinds_ |= static_cast<uint8_t>(1u << static_cast<unsigned>(component->drawn_));
    // Records the index the component gets from the push_back below. A count of 0 to 4 means the
    // slots are complete; a fifth drawn component sets it to 5, which sends forEachDrawn to the
    // full scan and stays that way.
    if (component->drawn_ != Component::Drawn::Nothing && drawnCount_ <= kDrawnSlots) {
        constexpr size_t kLastSlotIndex = 255;
        if (drawnCount_ < kDrawnSlots && components_.size() <= kLastSlotIndex) {
            drawnAt_[drawnCount_] = static_cast<uint8_t>(components_.size());
            ++drawnCount_;
        } else {
            drawnCount_ = kDrawnSlots + 1;
        }
    }
    // The reference outlives the move and any growth of components_, because the component itself
    // stays in place on the heap; awake may attach more.
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (born_ && activeInHierarchy_ && ref.enabled_) {
        // Set before awake so that a nested activation walk does not awake the component a second
        // time. That walk may also have run onEnable already, hence the enableNotified_ test
        // below.
        ref.awoken_ = true;
        world_->registerUpdate(&ref);
        ref.awake();
        // awake may have deactivated the entity or disabled the component
        if (activeInHierarchy_ && ref.enabled_ && !ref.enableNotified_) {
            ref.enableNotified_ = true;
            ref.onEnable();
        }
    }
    return ref;
}

void Entity::refreshActive(bool parentActive) {
    // Once destruction has been requested the wanted state is inactive, whatever the flags say, so
    // setActive(true) cannot revive the entity.
    bool now = born_ && parentActive && activeSelf_ && !destroyRequested_;
    if (now == activeInHierarchy_) return;
    if (now) {
        setActiveInHierarchy(true);
        wakeTree();
        enableTree();
    } else {
        disableTree();
    }
}

// Awake every component of the newly active subtree before any onEnable, so that awake can rely on
// its siblings and children being set up.
void Entity::wakeTree() {
    // The parent's flag was settled earlier in this walk, so each child can derive its own from
    // it. A child with activeSelf_ false ends the descent there.
    setActiveInHierarchy(born_ && activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_));
    syncRunnable();
    if (!activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_ && c.enabled_) {
            c.awoken_ = true;
            world_->registerUpdate(&c);
            c.awake();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->wakeTree();
}

void Entity::enableTree() {
    if (!activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Tests activeInHierarchy_ for each component because an earlier onEnable may have
        // deactivated the entity.
        if (c.awoken_ && c.enabled_ && !c.enableNotified_ && activeInHierarchy_) {
            c.enableNotified_ = true;
            c.onEnable();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->enableTree();
}

void Entity::disableTree() {
    if (!activeInHierarchy_) return;
    // Cleared before the callbacks, so onDisable sees an inactive entity and a nested disableTree
    // returns at once.
    setActiveInHierarchy(false);
    syncRunnable();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enableNotified_) {
            c.enableNotified_ = false;
            c.onDisable();
        }
    }
    if (runningSequences_ > 0) world_->scheduler().stopOwnedBy(self_);
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->disableTree();
}

void Entity::setActiveInHierarchy(bool active) {
    if (activeInHierarchy_ == active) return;
    activeInHierarchy_ = active;
    if (parent_ == nullptr) return;
    // The parent's flags are addressed by indexInParent_, so a stale index would change a
    // sibling's entry.
    HORDE_ASSERT(indexInParent_ < parent_->children_.size() &&
                 parent_->children_[indexInParent_].get() == this);
    parent_->childActive_[indexInParent_] = active ? 1 : 0;
    if (active) {
        ++parent_->activeChildren_;
    } else {
        --parent_->activeChildren_;
    }
}

// Takes over the child's current active flag without running callbacks; setParent refreshes it
// afterwards.
void Entity::appendChild(std::unique_ptr<Entity> child) {
    child->parent_ = this;
    child->indexInParent_ = children_.size();
    childActive_.push_back(child->activeInHierarchy_ ? 1 : 0);
    if (child->activeInHierarchy_) ++activeChildren_;
    children_.push_back(std::move(child));
}

std::unique_ptr<Entity> Entity::removeChild(Entity& child) {
    const size_t index = child.indexInParent_;
    HORDE_ASSERT(child.parent_ == this && index < children_.size() && children_[index].get() == &child);
    std::unique_ptr<Entity> owned = std::move(children_[index]);
    if (childActive_[index] != 0) --activeChildren_;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    childActive_.erase(childActive_.begin() + static_cast<std::ptrdiff_t>(index));
    // Later siblings move down: removing index 1 of four turns 2 and 3 into 1 and 2. The removed
    // child keeps its activeInHierarchy_, so moving between active parents triggers no callbacks.
    for (size_t i = index; i < children_.size(); ++i)
        children_[i]->indexInParent_ = i;
    child.parent_ = nullptr;
    return owned;
}

void Entity::syncRunnable() {
    for (const auto& c : components_)
        world_->syncRunnable(*c);
}

void Entity::destroy() {
    if (destroyRequested_) return;
    world_->queueDestroy(this);
}

void Entity::markPersistent() {
    // Only a root can outlive its scene; a child follows its parent.
    if (parent_ != nullptr) setParent(nullptr, true);
    persistent_ = true;
}

}  // namespace engine
