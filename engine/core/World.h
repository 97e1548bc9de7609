#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

// The running game: the entity registry, the scene's root entities, the clock, timed sequences and
// tweens. One World is current at a time (the program has one; each test makes its own).
class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();

    Time time;
    Random random;
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    // A new live root entity of the scene.
    Entity* createEntity(std::string name);
    // Puts a tree assembled off-scene (a template instance) into the scene under `parent` (nullptr: a
    // root) and runs its lifecycle callbacks.
    Entity* adopt(std::unique_ptr<Entity> tree, Entity* parent = nullptr);
    // The first entity with this name in the scene's trees, depth first, active or not.
    Entity* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Entity>>& roots() const { return roots_; }
    Entity* resolve(EntityRef ref) const;

    // Scenes: builders registered by index; loading replaces every non-persistent root entity.
    void registerScene(int index, SceneBuilder builder);
    // Deferred to the end of the frame, like destruction.
    void loadScene(int index);
    int activeSceneIndex() const { return activeScene_; }
    // Immediate form, for start-up and tests.
    void loadSceneNow(int index);

    // Frame steps, called by the application loop in this order.
    void fixedUpdate();
    void update();
    void lateUpdate();
    void advanceTimers();
    void endOfFrame();

    size_t entityCount() const { return liveEntities_; }

private:
    friend class Entity;
    friend class Component;
    struct Slot {
        Entity* entity = nullptr;
        uint32_t generation = 0;
    };
    EntityRef registerEntity(Entity* e);
    void unregisterEntity(EntityRef ref);
    void registerUpdate(Component* c);
    void unregisterUpdate(Component* c);
    // Keeps the component's marks equal to isActiveAndEnabled and not idle in the pass; called wherever
    // either changes.
    void syncRunnable(const Component& c);
    // The first listed component at or after `from` (and before `end`) that the pass calls.
    size_t nextRunnable(int pass, size_t from, size_t end) const;
    void queueDestroy(Entity* e);
    void destroyNow(Entity* e);
    void drainDestroyQueue();
    std::unique_ptr<Entity> detach(Entity* e);
    void insertUnder(std::unique_ptr<Entity> e, Entity* parent);
    template <typename Fn>
    void forEachBehaviour(int pass, Fn fn);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveEntities_ = 0;
    std::vector<std::unique_ptr<Entity>> roots_;
    std::vector<Component*> updateList_;
    // Per pass, one bit per entry of the update list: set while that component is active and enabled
    // and has work in the pass, so that a pass skips the thousands of pooled, inactive ones (and those
    // without an override for it) a word at a time.
    static constexpr int kPasses = 3;
    std::array<std::vector<uint64_t>, kPasses> runnable_;
    bool updateListHasHoles_ = false;
    std::vector<EntityRef> destroyQueue_;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    Scheduler scheduler_;
    TweenManager tweens_;
    World* previous_ = nullptr;
};

}  // namespace engine
