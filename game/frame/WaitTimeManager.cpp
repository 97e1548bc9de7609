/*
 * Runs a callback after a delay, as a sequence on one persistent entity that is made on first use
 * and again if it is gone.
 */
#include "game/frame/WaitTimeManager.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace game {
namespace {

// The action is taken by value so that the coroutine owns it during the wait.
engine::Task<> delayed(float time, std::function<void()> action) {
    co_await engine::wait(time);
    if (action) action();
}

}  // namespace

WaitTimeHost& WaitTimeManager::m_task() {
    static engine::Handle<WaitTimeHost> host;
    if (WaitTimeHost* live = host.get()) return *live;
    engine::Entity* e = engine::World::current().createEntity("#WaitTimeManager#");
    e->markPersistent();
    host = engine::handleOf(e->addComponent<WaitTimeHost>());
    return *host.get();
}

engine::SequenceHandle WaitTimeManager::WaitTime(float time, std::function<void()> action) {
    return m_task().startSequence(delayed(time, std::move(action)));
}

void WaitTimeManager::Cancel(engine::SequenceHandle& handle) {
    // An empty handle is ignored, so callers need not check first.
    if (!handle) return;
    engine::World::current().scheduler().stop(handle);
}

}  // namespace game
