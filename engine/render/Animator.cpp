/*
 * Turns the component's string lists into a table of states, then picks a strip frame from the
 * elapsed time on each update and writes clip and frame to the entity's Sprite. The table is built
 * by the first call that needs it, through ready(), and that outcome is kept, so later edits to
 * the lists have no effect; speed is read on each update. Triggers, bools, exits and direct plays
 * all change state through enter(), which restarts the clock.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
constexpr float kDefaultFps = 8.f;
}  // namespace

bool Animator::ready() {
    if (build_ == Build::NotYet) {
        if (build()) {
            build_ = Build::Ok;
            enter(0);
        } else {
            // Broken is final: later calls return false without building or logging again, and
            // current_ stays -1, which currentState() answers with an empty name.
            build_ = Build::Broken;
            Log::error("动画器描述错误, 已停用: {}", entity().name());
            states_.clear();
            triggerTargets_.clear();
            boolRules_.clear();
        }
    }
    return build_ == Build::Ok;
}

void Animator::awake() {
    if (!states.empty()) ready();  // from a template: the fields are already set
}

bool Animator::valid() {
    return ready();
}

bool Animator::build() {
    if (states.empty() || clips.size() != states.size() || fps.size() > states.size()) return false;
    states_.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        // States beyond the end of fps get 0, which update() takes as a request for the strip's
        // own rate.
        State s{states[i], clips[i], i < fps.size() ? fps[i] : 0.f, true};
        s.loop = std::find(once.begin(), once.end(), s.name) == once.end();
        states_.push_back(std::move(s));
    }
    // Rules are parsed after the states because stateIndex() searches states_. When a trigger name
    // occurs twice, the last rule wins.
    for (const auto& rule : triggers) {
        const size_t arrow = rule.find('>');
        if (arrow == std::string::npos) return false;
        const int target = stateIndex(std::string_view(rule).substr(arrow + 1));
        if (target < 0) return false;
        triggerTargets_[rule.substr(0, arrow)] = target;
    }
    for (const auto& rule : exits) {
        const size_t arrow = rule.find('>');
        if (arrow == std::string::npos) return false;
        const int from = stateIndex(std::string_view(rule).substr(0, arrow));
        const int to = stateIndex(std::string_view(rule).substr(arrow + 1));
        // A looping state has no last frame to leave from, so an exit on one breaks the
        // description.
        if (from < 0 || to < 0 || states_[static_cast<size_t>(from)].loop) return false;
        states_[static_cast<size_t>(from)].exit = to;
    }
    for (const auto& rule : bools) {
        const size_t arrow = rule.find('>');
        const size_t bar = rule.find('|');
        if (arrow == std::string::npos || bar == std::string::npos || bar < arrow) return false;
        // In "isRun>run|idle" the arrow is at 5 and the bar at 9, so the middle name has 9 - 5 - 1
        // = 3 characters.
        BoolRule b{rule.substr(0, arrow),
                   stateIndex(std::string_view(rule).substr(arrow + 1, bar - arrow - 1)),
                   stateIndex(std::string_view(rule).substr(bar + 1))};
        if (b.whenTrue < 0 || b.whenFalse < 0) return false;
        boolRules_.push_back(std::move(b));
    }
    return true;
}

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Entering the current state again replays it from the start. The sprite is written at once,
// without waiting for the next update.
void Animator::enter(int index) {
    current_ = index;
    time_ = 0.f;
    frame_ = 0;
    applyFrame();
}

void Animator::update() {
    if (!ready()) return;
    const State& s = stripRead(states_[static_cast<size_t>(current_)]);
    const float rate = s.fps > 0.f ? s.fps : (s.stripFps > 0.f ? s.stripFps : kDefaultFps);
    time_ += World::current().time.deltaTime * speed;
    const int frames = s.stripFrames;
    const int step = static_cast<int>(std::floor(time_ * rate));
    // Four frames at 8 fps reach step 4 after 0.5 s, so the last frame gets its full time before
    // the exit.
    if (!s.loop && s.exit >= 0 && step >= frames) {
        enter(s.exit);
        return;
    }
    // The second modulo serves a negative speed: step -1 of 4 frames gives -1 + 4 = 3, the last
    // frame. A once state is clamped and so holds its end.
    frame_ = s.loop ? ((step % frames) + frames) % frames : std::clamp(step, 0, frames - 1);
    applyFrame();
}

const Animator::State& Animator::stripRead(State& s) {
    const RenderBackend& backend = RenderBackend::active();
    // Read again only when the active backend changes. At least one frame is kept, since update()
    // divides by the count.
    if (s.metaFrom != &backend) {
        const SpriteMeta& meta = RenderBackend::active().image(s.clip).meta;
        s.metaFrom = &backend;
        s.stripFrames = std::max(1, meta.frames);
        s.stripFps = meta.fps;
    }
    return s;
}

void Animator::applyFrame() {
    // Retried until a Sprite is found, so one added later is picked up.
    if (sprite_ == nullptr) sprite_ = entity().getComponent<Sprite>();
    if (sprite_ != nullptr) {
        sprite_->sprite = states_[static_cast<size_t>(current_)].clip;
        sprite_->frame = frame_;
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (!ready()) return;
    auto it = triggerTargets_.find(name);
    if (it == triggerTargets_.end()) return;
    enter(it->second);
}

void Animator::SetBool(std::string_view name, bool value) {
    // Found before inserting: a new key string would allocate on every call.
    if (auto it = boolValues_.find(name); it != boolValues_.end()) {
        it->second = value;
    } else {
        boolValues_.emplace(std::string(name), value);
    }
    // The value is already stored, so GetBool() answers even when the description is broken.
    if (!ready()) return;
    for (const auto& rule : boolRules_) {
        if (rule.param != name || (current_ != rule.whenTrue && current_ != rule.whenFalse)) continue;
        const int target = value ? rule.whenTrue : rule.whenFalse;
        // Skipping the current state lets callers repeat the same value every frame without
        // restarting the strip.
        if (target != current_) enter(target);
    }
}

bool Animator::GetBool(std::string_view name) const {
    auto it = boolValues_.find(name);
    return it != boolValues_.end() && it->second;
}

bool Animator::Play(std::string_view state) {
    if (!ready()) return false;
    const int index = stateIndex(state);
    if (index < 0) return false;
    enter(index);
    return true;
}

void Animator::restartFirstState() {
    if (ready()) enter(0);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

}  // namespace engine
