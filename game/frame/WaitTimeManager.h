#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

// Hosts the delayed calls on a persistent entity "#WaitTimeManager#".
class WaitTimeHost : public engine::Component {};

// Delayed calls on scaled game time: they do not advance while the game is paused.
struct WaitTimeManager {
    static engine::SequenceHandle WaitTime(float time, std::function<void()> action);
    // Stops a pending call and clears the caller's handle; a cleared handle is ignored.
    static void Cancel(engine::SequenceHandle& handle);
    static WaitTimeHost& m_task();
};

}  // namespace game
