#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"

namespace engine {

struct Time;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };
enum class LoopType { Restart, Yoyo };

float applyEase(Ease ease, float t);

// Names one tween; reads as inactive once the tween has completed or was killed.
struct TweenHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const TweenHandle&) const = default;
};

class TweenManager;

// Fluent set-up of a tween just created; every call is ignored once the tween has ended.
class Tweener {
public:
    Tweener(TweenManager& manager, TweenHandle handle) : manager_(manager), handle_(handle) {}
    Tweener& setEase(Ease ease);
    Tweener& setDelay(float seconds);
    // count -1 loops for ever.
    Tweener& setLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on real time, unaffected by the time scale.
    Tweener& setRealtime(bool realtime = true);
    Tweener& onUpdate(std::function<void()> fn);
    Tweener& onComplete(std::function<void()> fn);
    // The tween is killed without completing when its owner is destroyed.
    Tweener& setOwner(EntityRef owner);
    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }  // NOLINT: lets set-up chains end in a handle

private:
    TweenManager& manager_;
    TweenHandle handle_;
};

// Value and move tweens, advanced once per frame after the timed sequences. The default easing is
// ease-out quadratic.
class TweenManager {
public:
    explicit TweenManager(const Time& clock);

    Tweener value(float from, float to, float duration, std::function<void(float)> setter);
    // Moves the target's world position from where it is when the tween starts to `to`.
    Tweener move(EntityRef target, Vec3 to, float duration);

    void kill(TweenHandle& handle, bool complete = false);
    void pause(TweenHandle handle);
    void play(TweenHandle handle);
    bool isActive(TweenHandle handle) const;
    bool isPlaying(TweenHandle handle) const;
    void killAll();
    void advance();
    size_t activeCount() const;

private:
    friend class Tweener;
    struct Tween {
        uint32_t generation = 1;
        bool active = false;
        bool paused = false;
        bool realtime = false;
        bool started = false;
        bool isMove = false;
        bool inCallback = false;  // its slot is not reused until the callback returns
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loopIndex = 0;
        float duration = 0.f;
        float delay = 0.f;
        float elapsed = 0.f;
        float from = 0.f;
        float to = 0.f;
        Vec3 moveFrom;
        Vec3 moveTo;
        uint64_t createdFrame = 0;
        EntityRef owner;
        EntityRef target;
        std::function<void(float)> setter;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };
    Tween* get(TweenHandle handle);
    const Tween* get(TweenHandle handle) const;
    Tweener create(float duration);
    void begin(Tween& tween);
    void apply(Tween& tween, float progress);
    float finalProgress(const Tween& tween) const;
    void release(uint32_t index);
    void step(uint32_t index);

    const Time& clock_;
    std::deque<Tween> tweens_;  // stable addresses: callbacks may create tweens while one runs
    std::vector<uint32_t> free_;
};

}  // namespace engine
