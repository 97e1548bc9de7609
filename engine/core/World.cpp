#include "engine/core/World.h"

#include <algorithm>
#include <bit>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

World*& currentWorld() {
    static World* world = nullptr;
    return world;
}

// Generations come from one sequence for the whole run, never from a world's own count: a reference
// kept past its world (by a manager that outlives a scene or a test) then never matches an entity of
// a later world that happens to reuse the slot. 0 stays "none".
uint32_t nextGeneration() {
    static uint32_t last = 0;
    last = last + 1 == 0 ? 1 : last + 1;
    return last;
}

}  // namespace

World::World() : scheduler_(time), tweens_(time) {
    previous_ = currentWorld();
    currentWorld() = this;
}

World::~World() {
    scheduler_.stopAll();
    tweens_.killAll();
    while (!roots_.empty())
        destroyNow(roots_.back().get());
    currentWorld() = previous_;
}

World& World::current() {
    HORDE_ASSERT(currentWorld() != nullptr && "no World exists");
    return *currentWorld();
}

bool World::exists() {
    return currentWorld() != nullptr;
}

EntityRef World::registerEntity(Entity* e) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    HORDE_ASSERT(slots_[index].entity == nullptr && slots_[index].generation == 0);  // listed free, yet taken
    slots_[index].entity = e;
    slots_[index].generation = nextGeneration();
    ++liveEntities_;
    return {index, slots_[index].generation};
}

void World::unregisterEntity(EntityRef ref) {
    // Only an entity's own destructor lets go of its slot, once.
    HORDE_ASSERT(ref.index < slots_.size() && ref.generation != 0 &&
                 slots_[ref.index].generation == ref.generation);
    if (ref.generation == 0 || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation)
        return;
    Slot& slot = slots_[ref.index];
    slot.entity = nullptr;
    slot.generation = 0;  // a free slot matches no reference
    freeSlots_.push_back(ref.index);
    --liveEntities_;
}

Entity* World::resolve(EntityRef ref) const {
    if (ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index];
    return slot.generation == ref.generation ? slot.entity : nullptr;
}

Entity* World::createEntity(std::string name) {
    return adopt(std::make_unique<Entity>(std::move(name)), nullptr);
}

Entity* World::adopt(std::unique_ptr<Entity> tree, Entity* parent) {
    Entity* e = tree.get();
    insertUnder(std::move(tree), parent);
    // Mark the whole subtree live, then run the callbacks from its top.
    std::vector<Entity*> stack{e};
    while (!stack.empty()) {
        Entity* node = stack.back();
        stack.pop_back();
        node->born_ = true;
        for (const auto& c : node->children_)
            stack.push_back(c.get());
    }
    e->refreshActive(parent ? parent->activeInHierarchy_ : true);
    return e;
}

std::unique_ptr<Entity> World::detach(Entity* e) {
    if (e->parent_ != nullptr) return e->parent_->removeChild(*e);
    auto it = std::find_if(roots_.begin(), roots_.end(), [e](const auto& p) { return p.get() == e; });
    HORDE_ASSERT(it != roots_.end());  // every entity is listed under its parent or among the roots
    std::unique_ptr<Entity> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void World::insertUnder(std::unique_ptr<Entity> e, Entity* parent) {
    if (parent == nullptr) {
        e->parent_ = nullptr;
        roots_.push_back(std::move(e));
        return;
    }
    e->persistent_ = false;
    parent->appendChild(std::move(e));
}

Entity* World::find(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
        if (Entity* found = root->findDeep(name)) return found;
    }
    return nullptr;
}

void World::registerUpdate(Component* c) {
    c->updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(c);
    for (auto& marks : runnable_) {
        if (marks.size() * 64 < updateList_.size()) marks.push_back(0);
    }
    syncRunnable(*c);
}

void World::syncRunnable(const Component& c) {
    const auto slot = static_cast<size_t>(c.updateSlot_);
    if (c.updateSlot_ < 0 || slot >= updateList_.size() || updateList_[slot] != &c) return;
    const uint64_t bit = uint64_t{1} << (slot % 64);
    const bool live = c.isActiveAndEnabled();
    for (int pass = 0; pass < kPasses; ++pass) {
        if (live && (c.idlePasses_ >> pass & 1u) == 0)
            runnable_[pass][slot / 64] |= bit;
        else
            runnable_[pass][slot / 64] &= ~bit;
    }
}

size_t World::nextRunnable(int pass, size_t from, size_t end) const {
    const std::vector<uint64_t>& marks = runnable_[pass];
    while (from < end) {
        const uint64_t word = marks[from / 64] >> (from % 64);
        if (word != 0) return std::min(end, from + static_cast<size_t>(std::countr_zero(word)));
        from = (from / 64 + 1) * 64;
    }
    return end;
}

void World::unregisterUpdate(Component* c) {
    if (c->updateSlot_ >= 0 && static_cast<size_t>(c->updateSlot_) < updateList_.size() &&
        updateList_[c->updateSlot_] == c) {
        const auto slot = static_cast<size_t>(c->updateSlot_);
        updateList_[slot] = nullptr;
        for (auto& marks : runnable_)
            marks[slot / 64] &= ~(uint64_t{1} << (slot % 64));
        updateListHasHoles_ = true;
    }
    c->updateSlot_ = -1;
}

template <typename Fn>
void World::forEachBehaviour(int pass, Fn fn) {
    // Components registered during the pass begin with the next one.
    const size_t count = updateList_.size();
    for (size_t i = nextRunnable(pass, 0, count); i < count; i = nextRunnable(pass, i + 1, count)) {
        // The mark says active, enabled and not idle in this pass: the component is not read before.
        Component* c = updateList_[i];
        if (!c->started_) {
            c->started_ = true;
            c->start();
            if (nextRunnable(pass, i, i + 1) != i) continue;  // start put it away
        }
        fn(*c);
        // The base version ran: the component has nothing to do in this pass, now or later.
        if (updateList_[i] == c && (c->idlePasses_ >> pass & 1u) != 0) syncRunnable(*c);
    }
    if (updateListHasHoles_) {
        std::erase(updateList_, nullptr);
        for (auto& marks : runnable_)
            marks.assign((updateList_.size() + 63) / 64, 0);
        for (size_t i = 0; i < updateList_.size(); ++i) {
            updateList_[i]->updateSlot_ = static_cast<int>(i);
            syncRunnable(*updateList_[i]);
        }
        updateListHasHoles_ = false;
    }
}

void World::fixedUpdate() {
    forEachBehaviour(Component::kFixedPass, [](Component& c) { c.fixedUpdate(); });
}

void World::update() {
    forEachBehaviour(Component::kUpdatePass, [](Component& c) { c.update(); });
}

void World::lateUpdate() {
    forEachBehaviour(Component::kLatePass, [](Component& c) { c.lateUpdate(); });
}

void World::advanceTimers() {
    scheduler_.advance();
    tweens_.advance();
}

void World::queueDestroy(Entity* e) {
    e->destroyRequested_ = true;
    destroyQueue_.push_back(e->ref());
}

void World::destroyNow(Entity* e) {
    e->destroyRequested_ = true;
    e->disableTree();
    // onDestroy for the whole subtree, children first, before anything is freed.
    std::vector<Entity*> order;
    std::vector<Entity*> stack{e};
    while (!stack.empty()) {
        Entity* node = stack.back();
        stack.pop_back();
        order.push_back(node);
        for (const auto& c : node->children_)
            stack.push_back(c.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& c : (*it)->components_) {
            if (c->awoken_) c->onDestroy();
        }
    }
    detach(e).reset();
}

void World::registerScene(int index, SceneBuilder builder) {
    scenes_[index] = std::move(builder);
}

void World::loadScene(int index) {
    pendingScene_ = index;
}

void World::loadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::error("场景不存在: {}", index);
        return;
    }
    for (size_t i = roots_.size(); i-- > 0;) {
        if (i < roots_.size() && !roots_[i]->persistent()) destroyNow(roots_[i].get());
    }
    // The queue is kept: requests for persistent entities, or made by onDestroy above, still stand.
    activeScene_ = index;
    it->second(*this);
}

void World::drainDestroyQueue() {
    // Destruction may queue more (onDestroy destroying others): drain until empty.
    while (!destroyQueue_.empty()) {
        std::vector<EntityRef> queue;
        queue.swap(destroyQueue_);
        for (EntityRef ref : queue) {
            if (Entity* e = ref.get()) destroyNow(e);
        }
    }
}

void World::endOfFrame() {
    drainDestroyQueue();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(index);
        drainDestroyQueue();  // what the unloaded scene asked for on its way out
    }
}

}  // namespace engine
