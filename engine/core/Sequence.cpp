/*
 * Runs coroutines as timed sequences. start() takes the frame over from its Task, puts it in a
 * slot and runs it at once; when it awaits, suspendCurrent() records where to go on and under what
 * condition, and advance() resumes it once ready() agrees. Ending a sequence destroys its frame in
 * release(), but its slot is reused only after compact(). Handles carry a generation, so one to an
 * ended sequence matches nothing even when the slot has a new occupant. A sequence that is
 * executing is never destroyed on the spot, only marked to end when it suspends.
 */
#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

Scheduler*& activeScheduler() {
    static Scheduler* scheduler = nullptr;
    return scheduler;
}

// start() adds one and release() takes it back, so the two must stay paired. An owner that no
// longer resolves to an entity is skipped.
void countOwned(EntityRef owner, int delta) {
    if (Entity* e = owner.get()) e->runningSequences_ += delta;
}

void logUnhandled(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the exception behind an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::error("异步任务未处理的错误: {}", e.what());
    } catch (...) {
        Log::error("异步任务未处理的错误: 未知异常");
    }
}

}  // namespace

WaitAwaiter wait(float seconds) {
    return {{WaitCondition::Kind::GameTime, seconds, {}}};
}
WaitAwaiter waitRealtime(float seconds) {
    return {{WaitCondition::Kind::RealTime, seconds, {}}};
}
WaitAwaiter nextFrame() {
    return {{WaitCondition::Kind::NextFrame, 0.0, {}}};
}
WaitAwaiter waitUntil(std::function<bool()> predicate) {
    return {{WaitCondition::Kind::Predicate, 0.0, std::move(predicate)}};
}

Scheduler::Scheduler(const Time& clock) : clock_(clock) {
    activeScheduler() = this;
}

Scheduler::~Scheduler() {
    stopAll();
    // A scheduler made later may have taken this place, and its registration must survive.
    if (activeScheduler() == this) activeScheduler() = nullptr;
}

Scheduler& Scheduler::active() {
    HORDE_ASSERT(activeScheduler() != nullptr && "no scheduler: sequences run inside a World");
    return *activeScheduler();
}

Scheduler::Slot* Scheduler::slotOf(SequenceHandle handle) {
    if (!handle || handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    // The generation rules out old handles: after slot 3 is released at generation 1 it moves to
    // 2, and {3, 1} no longer matches.
    return slot.generation == handle.generation && slot.root ? &slot : nullptr;
}

SequenceHandle Scheduler::start(Task<> task, EntityRef owner) {
    if (!task.valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.root = task.release();
    slot.resumeAt = slot.root;
    slot.owner = owner;
    slot.wait = {};
    slot.stopRequested = false;
    countOwned(owner, +1);
    // Listed before the first resume, so that sequences it starts itself come after it, and so
    // that compact() finds the slot even if it ends at once.
    order_.push_back(index);
    // Taken before resume(), which may grow slots_ and leave the slot reference dangling. If the
    // sequence ends during that first run, the returned handle already reads as finished.
    SequenceHandle handle{index, slot.generation};
    resume(index);
    return handle;
}

void Scheduler::resume(uint32_t index) {
    // Resumes nest, since a running sequence may start or wake another; the outer one must be
    // current again afterwards.
    SequenceHandle previous = current_;
    // Awaiters reach the scheduler through active(): make it this one, whichever World was made last.
    Scheduler* previousActive = std::exchange(activeScheduler(), this);
    current_ = {index, slots_[index].generation};
    slots_[index].running = true;
    slots_[index].resumeAt.resume();
    // The vector may have grown while the sequence ran: index again.
    Slot& slot = slots_[index];
    slot.running = false;
    current_ = previous;
    activeScheduler() = previousActive;
    // Completion is checked before the stop request, so an error is still logged when a sequence
    // was told to stop and then threw.
    if (slot.root.done()) {
        if (slot.root.promise().error) logUnhandled(slot.root.promise().error);
        release(index);
    } else if (slot.stopRequested) {
        release(index);
    }
}

void Scheduler::release(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.root) return;
    // The slot is emptied before the frame is destroyed, so code run by the frame's destructors
    // sees this sequence as already ended.
    auto root = std::exchange(slot.root, {});
    EntityRef owner = std::exchange(slot.owner, {});
    slot.resumeAt = {};
    slot.wait = {};
    // Generation 0 marks an empty handle, so the counter wraps from 4294967295 to 1.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    // The index stays in order_ until compact(); reusing it earlier would list it twice there.
    countOwned(owner, -1);
    // Must stay last: destructors in the frame may start sequences and grow slots_, after which
    // the slot reference is no longer valid.
    root.destroy();
}

void Scheduler::stop(SequenceHandle& handle) {
    if (Slot* slot = slotOf(handle)) {
        if (slot->running) {
            slot->stopRequested = true;  // it is executing right now: end it once it suspends
        } else {
            release(handle.index);
        }
    }
    handle = {};
}

bool Scheduler::isRunning(SequenceHandle handle) const {
    if (!handle || handle.index >= slots_.size()) return false;
    const Slot& slot = slots_[handle.index];
    // A sequence asked to stop counts as ended at once, even while it still executes up to its
    // next suspension.
    return slot.generation == handle.generation && slot.root && !slot.stopRequested;
}

void Scheduler::stopOwnedBy(EntityRef owner) {
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t index = order_[i];
        Slot& slot = slots_[index];
        if (slot.root && slot.owner == owner) {
            SequenceHandle h{index, slot.generation};
            stop(h);
        }
    }
}

void Scheduler::stopAll() {
    // By index: freeing a frame runs destructors, which may start sequences.
    for (size_t i = 0; i < order_.size(); ++i) {
        Slot& slot = slots_[order_[i]];
        if (!slot.root) continue;
        if (slot.running) {
            slot.stopRequested = true;  // executing right now: ends once it suspends
        } else {
            release(order_[i]);
        }
    }
    compact();
}

void Scheduler::compact() {
    // Drop ended sequences from the order, keeping the others' relative order; only now are their
    // slots free for reuse.
    std::erase_if(order_, [this](uint32_t index) {
        if (slots_[index].root) return false;
        free_.push_back(index);
        return true;
    });
}

bool Scheduler::ready(const Slot& slot) const {
    // Even wait(0) lasts until a later frame: suspended in frame 10, it can go on in frame 11 at
    // the earliest.
    if (clock_.frameCount <= slot.suspendedFrame) return false;
    switch (slot.wait.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::GameTime:
            return clock_.time >= slot.until;
        case WaitCondition::Kind::RealTime:
            return clock_.realtimeSinceStartup >= slot.until;
        case WaitCondition::Kind::Predicate:
            // An empty predicate counts as met.
            return !slot.wait.predicate || slot.wait.predicate();
        // Time never ends this wait; wake() does.
        case WaitCondition::Kind::External:
            return false;
    }
    return false;
}

void Scheduler::advance() {
    // Sequences started during this pass land beyond count. start() has already run them to their
    // first suspension, so they wait for a later pass.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = order_[i];
        Slot& slot = slots_[index];
        if (slot.root && !slot.running && ready(slot)) resume(index);
    }
    compact();
}

size_t Scheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(order_.begin(), order_.end(),
                                             [this](uint32_t i) { return slots_[i].root != nullptr; }));
}

void Scheduler::suspendCurrent(std::coroutine_handle<> h, WaitCondition cond) {
    Slot* slot = slotOf(current_);
    HORDE_ASSERT(slot != nullptr && "a sequence awaited outside the scheduler");
    // This may be a nested Task's coroutine rather than the root, so it is kept apart from
    // slot.root; when the nested one finishes, its final awaiter passes control back to the
    // coroutine awaiting it.
    slot->resumeAt = h;
    slot->suspendedFrame = clock_.frameCount;
    // The deadline is fixed here: at time 2.0 a wait of 0.5 ends at the first advance() with time
    // at 2.5 or more.
    if (cond.kind == WaitCondition::Kind::GameTime) slot->until = clock_.time + cond.seconds;
    if (cond.kind == WaitCondition::Kind::RealTime) slot->until = clock_.realtimeSinceStartup + cond.seconds;
    slot->wait = std::move(cond);
}

void Scheduler::wake(SequenceHandle handle) {
    Slot* slot = slotOf(handle);
    // A wake counts only after the sequence has suspended on External; stale handles and other
    // waits are ignored. The sequence then runs inside this call, not at the next advance().
    if (slot == nullptr || slot->running || slot->wait.kind != WaitCondition::Kind::External) return;
    slot->wait = {};
    resume(handle.index);
}

}  // namespace engine
