/*
 * Turns reported pointer, key, text and stick events into the input state of one frame. beginFrame
 * must come first, since it clears the edges, wheel, committed text and text request that the feed
 * calls then fill in for the readers. Held keys, pressed pointers, the composition and the sticks
 * carry over from frame to frame.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Radial, so that a diagonal push keeps its direction; the length is rescaled to start at 0 at the
// dead zone's edge and stops at 1.
Vec2 applyDeadZone(Vec2 v) {
    const float length = v.length();
    if (length <= Input::kStickDeadZone) return {};
    // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The early return
    // also keeps a zero length out of the division.
    const float scaled = (std::min(length, 1.f) - Input::kStickDeadZone) / (1.f - Input::kStickDeadZone);
    return v * (scaled / length);
}
}  // namespace

// The result points into pointers_, so a newly added pointer or the next beginFrame can invalidate
// it.
const Pointer* Input::pointer(std::int64_t id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::beginFrame() {
    // Lifted fingers are gone; the mouse stays so hover keeps a position.
    std::erase_if(pointers_, [](const Pointer& p) { return p.source == PointerSource::Touch && !p.down; });
    for (auto& p : pointers_)
        p.pressed = p.released = false;
    wheel_ = {};
    pressed_.reset();
    released_.reset();
    repeated_.reset();
    text_.clear();
    textInputWanted_ = false;
}

Pointer& Input::findOrAdd(std::int64_t id, PointerSource source, Vec2 position) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    p.source = source;
    p.position = p.pressPosition = position;
    return p;
}

void Input::pointerDown(std::int64_t id, PointerSource source, Vec2 position) {
    Pointer& p = findOrAdd(id, source, position);
    p.position = p.pressPosition = position;
    // A second down without an up moves pressPosition but raises no new press.
    if (!p.down) p.pressed = true;
    p.down = true;
}

void Input::pointerMove(std::int64_t id, PointerSource source, Vec2 position) {
    findOrAdd(id, source, position).position = position;
}

void Input::pointerUp(std::int64_t id, Vec2 position) {
    for (auto& p : pointers_) {
        if (p.id != id) continue;
        p.position = position;
        if (p.down) p.released = true;
        p.down = false;
        return;
    }
}

void Input::cancelPointers() {
    for (auto& p : pointers_) {
        if (p.down) p.released = true;
        p.down = false;
    }
}

void Input::keyDown(Key key, bool repeat) {
    if (key == Key::Count) return;
    // A repeat for a key not held, such as after releaseAllKeys, falls through and counts as a
    // fresh press.
    if (repeat && held_.test(index(key))) {
        repeated_.set(index(key));
        return;
    }
    if (!held_.test(index(key))) pressed_.set(index(key));
    held_.set(index(key));
}

void Input::keyUp(Key key) {
    if (key == Key::Count) return;
    if (held_.test(index(key))) released_.set(index(key));
    held_.reset(index(key));
}

void Input::releaseAllKeys() {
    // Merged with OR so that releases already seen this frame are kept.
    released_ |= held_;
    held_.reset();
}

void Input::commitText(std::string_view utf8) {
    text_ += utf8;
    composition_.clear();
    compositionCursor_ = 0;
}

void Input::setComposition(std::string_view utf8, int cursor) {
    composition_.assign(utf8);
    // Clamped against the new text's byte length, so the text must be assigned first.
    compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(composition_.size()));
}

void Input::setSticks(Vec2 left, Vec2 right) {
    leftStick_ = applyDeadZone(left);
    rightStick_ = applyDeadZone(right);
}

void Input::tap(Vec2 position) {
    pointerDown(kMousePointerId, PointerSource::Mouse, position);
    pointerUp(kMousePointerId, position);
}

}  // namespace engine
