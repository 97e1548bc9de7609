#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/EntityRef.h"
#include "engine/core/FramePool.h"

namespace engine {

class Scheduler;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return FramePool::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::release(frame, size); }

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
};

}  // namespace detail

// A lazily started coroutine. Awaited from another Task it runs as part of it; handed to the
// Scheduler it becomes a timed sequence of its own. Destroying an unfinished Task ends it.
template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() {
        auto& p = handle_.promise();
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Names one running sequence; reads as finished once it has ended for any reason.
struct SequenceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// What a suspended sequence waits for. The scheduler checks it once per frame.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime, Predicate, External };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;  // for GameTime and RealTime: how long, from the moment of suspension
    std::function<bool()> predicate;
};

struct Time;

// Runs timed sequences on the main thread, in the order they were started.
class Scheduler {
public:
    explicit Scheduler(const Time& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The sequence runs up to its first suspension right away. With an owner it ends when the owner
    // is deactivated or destroyed.
    SequenceHandle start(Task<> task, EntityRef owner = {});
    void stop(SequenceHandle& handle);
    bool isRunning(SequenceHandle handle) const;
    void stopOwnedBy(EntityRef owner);
    void stopAll();
    // Resumes, in start order, every sequence whose wait is over by the clock's current reading.
    void advance();
    size_t runningCount() const;

    // For awaiters: the sequence being resumed right now suspends on `cond`, to go on at `h`.
    void suspendCurrent(std::coroutine_handle<> h, WaitCondition cond);
    // For external completions: wakes a sequence parked with Kind::External.
    void wake(SequenceHandle handle);
    SequenceHandle current() const { return current_; }
    static Scheduler& active();

private:
    struct Slot {
        Task<>::Handle root;
        std::coroutine_handle<> resumeAt;
        WaitCondition wait;
        double until = 0.0;
        uint64_t suspendedFrame = 0;
        EntityRef owner;
        uint32_t generation = 1;
        bool running = false;
        bool stopRequested = false;
    };
    bool ready(const Slot& slot) const;
    void resume(uint32_t index);
    void release(uint32_t index);
    void compact();
    Slot* slotOf(SequenceHandle handle);

    std::vector<Slot> slots_;
    std::vector<uint32_t> order_;  // running slots by start order
    std::vector<uint32_t> free_;
    SequenceHandle current_;
    const Time& clock_;
};

struct WaitAwaiter {
    WaitCondition cond;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { Scheduler::active().suspendCurrent(h, std::move(cond)); }
    void await_resume() const noexcept {}
};

// Suspends for `seconds` of scaled game time (frozen while paused); at least until the next frame.
WaitAwaiter wait(float seconds);
// Suspends for `seconds` of real time, unaffected by the time scale.
WaitAwaiter waitRealtime(float seconds);
WaitAwaiter nextFrame();
WaitAwaiter waitUntil(std::function<bool()> predicate);

}  // namespace engine
