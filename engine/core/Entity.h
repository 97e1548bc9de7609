#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"

namespace engine {

class World;
struct EntityDef;

// A node of the scene tree: name, tag, layer, active flag, transform, children and components.
// Parents own their children and their components. Entities are made through World (createEntity,
// createChild, templates) so that their lifecycle callbacks run; destroy() takes effect at the end of
// the frame.
class Entity {
public:
    explicit Entity(std::string name);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    EntityRef ref() const { return self_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Transform. Local values are relative to the parent; world values include every ancestor.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s) { localScale_ = s; }
    // Inline: the physics reads and writes thousands of these a step.
    Vec3 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
    void setPosition(Vec3 world) { localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world; }
    float rotation() const;
    // Maps a point from this entity's local space into world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    Entity* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Entity* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Entity>>& children() const { return children_; }
    // The children active in the hierarchy, in order. Read from flags kept beside the list, so that the
    // thousands of inactive entities a pool keeps under one parent are never loaded.
    template <typename Fn>
    void forEachActiveChild(Fn&& fn) const {
        if (activeChildren_ == 0) return;
        for (size_t i = 0; i < childActive_.size(); ++i) {
            if (childActive_[i] != 0) fn(*children_[i]);
        }
    }
    // Finds a descendant by a path of names separated by "/" ("bg/confirm"); nullptr when absent.
    Entity* find(std::string_view path) const;
    // Finds a descendant with this name at any depth, depth first; nullptr when absent.
    Entity* findDeep(std::string_view name) const;
    size_t siblingIndex() const;
    // Moves this entity under a new parent (nullptr: a root of the scene) as its last child.
    void setParent(Entity* newParent, bool keepWorldPosition = false);
    Entity* createChild(std::string name);

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }
    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (T* own = getComponent<T>()) return own;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a component of this drawn kind is attached, so that drawing skips the entities without.
    bool holds(Component::Drawn kind) const { return (drawnKinds_ >> static_cast<unsigned>(kind) & 1u) != 0; }
    // The components of a drawn kind, in order, found without reading the others: each component sits
    // in memory of its own, and a monster's other components would each cost drawing a cache miss.
    template <typename Fn>
    void forEachDrawn(Fn&& fn) const {
        if (drawnCount_ <= kDrawnSlots) {
            for (uint8_t i = 0; i < drawnCount_; ++i)
                fn(*components_[drawnAt_[i]]);
            return;
        }
        for (const auto& c : components_) {
            if (c->drawn() != Component::Drawn::Nothing) fn(*c);
        }
    }

    // Deferred: the entity and its subtree go away at the end of this frame.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }
    // A root entity marked persistent survives scene loads.
    void markPersistent();
    bool persistent() const { return persistent_; }

    int runningSequences_ = 0;  // kept by the scheduler so that deactivation skips a scan when zero

private:
    friend class World;
    friend std::unique_ptr<Entity> buildEntity(const EntityDef& def);
    Component& attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    void wakeTree();
    void enableTree();
    void disableTree();
    void syncRunnable();  // after activeInHierarchy_ changes
    // Every change of activeInHierarchy_ goes through here: the parent's flags follow it.
    void setActiveInHierarchy(bool active);
    // Adds a child at the end of the list, with its flag.
    void appendChild(std::unique_ptr<Entity> child);
    // Takes a child out of the list, with its flag; the children after it move up one place.
    std::unique_ptr<Entity> removeChild(Entity& child);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Vec3 localPosition_;
    float localRotation_ = 0.f;
    Vec2 localScale_{1.f, 1.f};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool born_ = false;  // false while a template is still being assembled: no callbacks yet
    bool destroyRequested_ = false;
    bool persistent_ = false;
    uint8_t drawnKinds_ = 0;  // a bit per Component::Drawn among the components
    // Where the drawn components are in components_; more than kDrawnSlots of them (or past index 255)
    // and drawing looks at every component.
    static constexpr uint8_t kDrawnSlots = 4;
    uint8_t drawnCount_ = 0;
    uint8_t drawnAt_[kDrawnSlots] = {};
    Entity* parent_ = nullptr;
    EntityRef self_;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<uint8_t> childActive_;  // per child: its activeInHierarchy_
    size_t activeChildren_ = 0;         // how many of childActive_ are set
    size_t indexInParent_ = 0;          // in the parent's children_, while it has a parent
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
Handle<T> handleOf(T& component) {
    return Handle<T>(component.entity().ref(), &component);
}

}  // namespace engine
