/*
 * Runs a callback after a real-time wait, as a sequence on one shared, persistent entity that is
 * created on first use.
 */
#include "game/platform/standin/RealTimeCalls.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace game {
namespace {

class SdkCallHost : public engine::Component {};

SdkCallHost& host() {
    static engine::Handle<SdkCallHost> handle;
    // Should the host be gone, the handle yields null and a new one is made.
    if (SdkCallHost* live = handle.get()) return *live;
    engine::Entity* e = engine::World::current().createEntity("#SdkStandIn#");
    e->markPersistent();
    handle = engine::handleOf(e->addComponent<SdkCallHost>());
    return *handle.get();
}

// Parameters are taken by value, because the coroutine outlives the caller's arguments.
engine::Task<> delayed(float seconds, std::function<void()> call) {
    co_await engine::waitRealtime(seconds);
    call();
}

}  // namespace

void afterRealtime(float seconds, std::function<void()> call) {
    host().startSequence(delayed(seconds, std::move(call)));
}

}  // namespace game
