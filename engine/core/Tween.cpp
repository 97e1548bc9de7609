/*
 * Runs value and move tweens from a pool of reusable slots. A TweenHandle pairs a slot index with
 * a generation, and get() accepts it only while the two still match a running tween. advance()
 * steps the active slots and reads the frame's times from the shared clock, which must have moved
 * on first. Setters and callbacks may create or kill tweens while a step is running, so a slot
 * returns to free_ once its own callbacks are over.
 */
#include "engine/core/Tween.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"

namespace engine {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // The halves meet at 0.5: t 0.25 gives 0.125 and t 0.75 gives 0.875.
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    }
    return t;
}

Tweener& Tweener::setEase(Ease ease) {
    if (auto* t = manager_.get(handle_)) t->ease = ease;
    return *this;
}
Tweener& Tweener::setDelay(float seconds) {
    if (auto* t = manager_.get(handle_)) t->delay = std::max(0.f, seconds);
    return *this;
}
Tweener& Tweener::setLoops(int count, LoopType type) {
    if (auto* t = manager_.get(handle_)) {
        // step() ends a tween by count only when loops is above 0, so a 0 kept here would loop for
        // ever, as a negative count does.
        t->loops = count == 0 ? 1 : count;
        t->loopType = type;
    }
    return *this;
}
Tweener& Tweener::setRealtime(bool realtime) {
    if (auto* t = manager_.get(handle_)) t->realtime = realtime;
    return *this;
}
Tweener& Tweener::onUpdate(std::function<void()> fn) {
    if (auto* t = manager_.get(handle_)) t->onUpdate = std::move(fn);
    return *this;
}
Tweener& Tweener::onComplete(std::function<void()> fn) {
    if (auto* t = manager_.get(handle_)) t->onComplete = std::move(fn);
    return *this;
}
Tweener& Tweener::setOwner(EntityRef owner) {
    if (auto* t = manager_.get(handle_)) t->owner = owner;
    return *this;
}

TweenManager::TweenManager(const Time& clock) : clock_(clock) {}

TweenManager::Tween* TweenManager::get(TweenHandle handle) {
    if (!handle || handle.index >= tweens_.size()) return nullptr;
    Tween& t = tweens_[handle.index];
    return t.active && t.generation == handle.generation ? &t : nullptr;
}

const TweenManager::Tween* TweenManager::get(TweenHandle handle) const {
    return const_cast<TweenManager*>(this)->get(handle);
}

Tweener TweenManager::create(float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[index];
    // Resetting the slot would put generation back to 1 and could make an old handle match again,
    // so it is carried over.
    uint32_t generation = t.generation;
    t = Tween{};
    t.generation = generation;
    t.active = true;
    t.duration = std::max(0.f, duration);
    t.createdFrame = clock_.frameCount;
    return Tweener(*this, {index, generation});
}

Tweener TweenManager::value(float from, float to, float duration, std::function<void(float)> setter) {
    Tweener tweener = create(duration);
    Tween& t = tweens_[tweener.handle().index];
    t.from = from;
    t.to = to;
    t.setter = std::move(setter);
    return tweener;
}

Tweener TweenManager::move(EntityRef target, Vec3 to, float duration) {
    Tweener tweener = create(duration);
    Tween& t = tweens_[tweener.handle().index];
    t.isMove = true;
    t.target = target;
    t.moveTo = to;
    return tweener;
}

void TweenManager::apply(Tween& t, float progress) {
    float eased = applyEase(t.ease, progress);
    if (t.isMove) {
        if (Entity* e = t.target.get()) e->setPosition(lerp(t.moveFrom, t.moveTo, eased));
    } else if (t.setter) {
        t.setter(lerp(t.from, t.to, eased));
    }
}

float TweenManager::finalProgress(const Tween& t) const {
    // An even number of Yoyo legs ends where it began: with loops 2, forward then back gives 0.
    // This must agree with the end that step() computes.
    bool reversed = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
    return reversed ? 0.f : 1.f;
}

void TweenManager::begin(Tween& t) {
    if (t.started) return;
    t.started = true;
    if (t.isMove) {
        // Read when the tween starts rather than at creation, so movement during the delay is
        // taken into account.
        if (Entity* e = t.target.get()) t.moveFrom = e->position();
    }
}

void TweenManager::release(uint32_t index) {
    Tween& t = tweens_[index];
    if (!t.active) return;
    t.active = false;
    // The new generation makes old handles stale at once; 0 is skipped on wrap because it means no
    // tween.
    t.generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    // While inCallback is set, the code that set it lists the slot as free afterwards; listing it
    // twice would give one slot to two tweens.
    if (!t.inCallback) free_.push_back(index);
}

void TweenManager::kill(TweenHandle& handle, bool complete) {
    if (Tween* t = get(handle)) {
        uint32_t index = handle.index;
        // Asked from the tween's own callback, completion is skipped and the tween just ends.
        if (complete && !t->inCallback) {
            t->inCallback = true;
            begin(*t);  // a move that has not started yet ends relative to where its target is now
            apply(*t, finalProgress(*t));
            release(index);
            if (t->onComplete) t->onComplete();
            t->inCallback = false;
            free_.push_back(index);
        } else {
            release(index);
        }
    }
    handle = {};
}

void TweenManager::pause(TweenHandle handle) {
    if (Tween* t = get(handle)) t->paused = true;
}
void TweenManager::play(TweenHandle handle) {
    if (Tween* t = get(handle)) t->paused = false;
}
bool TweenManager::isActive(TweenHandle handle) const {
    return get(handle) != nullptr;
}
bool TweenManager::isPlaying(TweenHandle handle) const {
    const Tween* t = get(handle);
    return t != nullptr && !t->paused;
}

void TweenManager::killAll() {
    // Slots are kept rather than erased, so their generations go on rejecting old handles.
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].active) release(i);
    }
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.active; }));
}

void TweenManager::advance() {
    // Slots appended by callbacks lie beyond count; a new tween in a reused slot further on is
    // held back by the createdFrame check in step().
    const auto count = static_cast<uint32_t>(tweens_.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (tweens_[i].active) step(i);
    }
}

void TweenManager::step(uint32_t index) {
    Tween* t = &tweens_[index];
    // Before the pause check: a paused tween of a destroyed owner must end too.
    if ((t->owner.generation != 0 && !t->owner.alive()) || (t->isMove && !t->target.alive())) {
        release(index);
        return;
    }
    if (t->paused || t->createdFrame == clock_.frameCount) return;
    float dt = t->realtime ? clock_.unscaledDeltaTime : clock_.deltaTime;
    // Time left over from the delay goes into the tween: delay 0.1 with dt 0.25 leaves 0.15 to
    // play.
    if (t->delay > 0.f) {
        float used = std::min(t->delay, dt);
        t->delay -= used;
        dt -= used;
        if (t->delay > 0.f) return;
    }
    begin(*t);
    t->elapsed += dt;
    const uint32_t generation = t->generation;
    auto reversed = [](const Tween& tw) { return tw.loopType == LoopType::Yoyo && tw.loopIndex % 2 == 1; };
    bool finished = false;
    // A long frame can pass several legs: duration 1 and elapsed 2.5 with endless loops gives
    // loopIndex 2 and elapsed 0.5. With loops 2 it stops at loopIndex 1 as finished.
    while (t->duration <= 0.f || t->elapsed >= t->duration) {
        if (t->loops > 0 && t->loopIndex + 1 >= t->loops) {
            finished = true;
            break;
        }
        ++t->loopIndex;
        t->elapsed = t->duration <= 0.f ? 0.f : t->elapsed - t->duration;
        // A zero duration takes one leg per step; without this break an endless tween would never
        // leave the loop.
        if (t->duration <= 0.f) break;
    }
    float progress = finished ? 1.f : (t->duration > 0.f ? t->elapsed / t->duration : 1.f);
    if (reversed(*t)) progress = 1.f - progress;
    // User code runs below; it may kill this tween, which then keeps its slot until the code returns.
    t->inCallback = true;
    apply(*t, progress);
    // If the setter killed the tween, neither callback runs.
    if (t->active && t->generation == generation) {
        if (finished) release(index);
        if (t->onUpdate) t->onUpdate();
        if (finished && t->onComplete) t->onComplete();
    }
    t->inCallback = false;
    if (!t->active) free_.push_back(index);
}

}  // namespace engine
