/*
 * Turns enable changes into paired lifecycle callbacks and ties sequences to the owning entity.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // A component may outlive the world, in which case there is no list left to leave.
    if (updateSlot_ >= 0 && World::exists()) World::current().unregisterUpdate(this);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (updateSlot_ >= 0) World::current().syncRunnable(*this);
    if (entity_ == nullptr || !entity_->activeInHierarchy()) return;
    if (enabled && !enableNotified_) {
        // A component that was disabled when its entity became active gets its awake here, on
        // first enabling. The flag is set beforehand so that a nested setEnabled cannot run awake
        // twice.
        if (!awoken_) {
            awoken_ = true;
            World::current().registerUpdate(this);
            awake();
        }
        // Set before the call, so a component that disables itself inside onEnable still gets its
        // onDisable.
        enableNotified_ = true;
        onEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && entity_ != nullptr && entity_->activeInHierarchy();
}

SequenceHandle Component::startSequence(Task<> task) {
    if (!entity_->activeInHierarchy()) {
        Log::warn("不能在未激活的对象上启动协程: {}", entity_->name());
        return {};
    }
    return World::current().scheduler().start(std::move(task), entity_->ref());
}

void Component::stopSequence(SequenceHandle& handle) {
    World::current().scheduler().stop(handle);
}

}  // namespace engine
