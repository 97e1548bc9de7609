/*
 * Takes one frame of input through the canvases. They are laid out first, because each later step
 * looks things up in those layouts. A pressed pointer gets a capture that remembers what it landed
 * on; the capture is followed while the pointer is down and settled when it lifts. Wheel, gliding
 * lists, typed text, focus keys and joysticks come after the pointers, in that order. Captures
 * hold handles, which are resolved anew at each use because the component may have gone between
 * frames.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

template <typename T>
T* enabledOn(const Entity& e) {
    T* c = e.getComponent<T>();
    return c != nullptr && c->isActiveAndEnabled() ? c : nullptr;
}

// The nearest component of this kind on the entity or above it.
template <typename T>
T* upwards(Entity* e) {
    // Starts at the entity itself and passes over disabled components to look further up. A null
    // entity gives null, so the result of a missed hit can be handed in.
    for (; e != nullptr; e = e->parent()) {
        if (T* c = enabledOn<T>(*e)) return c;
    }
    return nullptr;
}

template <typename T>
Handle<T> handleTo(T* c) {
    return c ? handleOf(*c) : Handle<T>{};
}

}  // namespace

UiSystem::UiSystem(Input& input, FrameRenderer& frameRenderer)
    : input_(input), frameRenderer_(frameRenderer) {
    frameRenderer_.addOverlay(&renderer_);
}

UiSystem::~UiSystem() {
    // The frame renderer holds the address of a member, so it has to be taken out before the
    // members are destroyed.
    frameRenderer_.removeOverlay(&renderer_);
}

void UiSystem::layoutCanvases() {
    const std::vector<Canvas*>& roots = Canvas::roots();
    layoutCount_ = roots.size();
    // Only ever grows, so layouts keep their buffers when a canvas closes. Entries from
    // layoutCount_ on are stale and must not be read.
    if (layouts_.size() < layoutCount_) layouts_.resize(layoutCount_);
    for (size_t i = 0; i < layoutCount_; ++i)
        layouts_[i].build(*roots[layoutCount_ - 1 - i], input_.screenSize());
}

// Each canvas has its own scale, so the pixel is converted anew for each one. The first canvas
// that catches it hides those below; a miss returns a null node. The node pointer lasts until the
// next layout.
UiSystem::Hit UiSystem::hitAt(Vec2 screenPixel) const {
    for (size_t i = 0; i < layoutCount_; ++i) {
        const Vec2 point = layouts_[i].toCanvas(screenPixel, input_.screenSize());
        if (const UiNode* node = layouts_[i].hit(point)) return {i, node, point};
    }
    return {};
}

void UiSystem::pollInput() {
    layoutCanvases();
    // Unscaled time, so that lists go on moving while the game's time is stopped.
    const float dt = World::exists() ? World::current().time.unscaledDeltaTime : 0.f;
    // Captures whose pointer is gone (lost without a release) end as if lifted where they were.
    std::erase_if(captures_, [&](Capture& c) {
        if (input_.pointer(c.id) != nullptr) return false;
        // The button is let go without a click and a field gets no focus; those come only from a
        // real lift.
        if (Joystick* stick = c.stick.get()) stick->release();
        if (ScrollRect* scroll = c.scroll.get()) scroll->endDrag();
        if (Button* button = c.button.get()) button->setHeld(false);
        return true;
    });
    for (const Pointer& p : input_.pointers()) {
        // Pressed before the capture is looked up, so a pointer that goes down and up within one
        // frame is still captured, followed and lifted, and a quick tap clicks.
        if (p.pressed) press(p);
        auto it =
            std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == p.id; });
        if (it == captures_.end()) continue;
        follow(*it, p, dt);
        // A pointer still listed but no longer down counts as lifted even without the release
        // flag.
        if (p.released || !p.down) {
            lift(*it, p);
            captures_.erase(it);
        }
    }
    wheel();
    // Runs after the pointers and the wheel have moved the lists. The new offsets reach these
    // layouts at the next poll; the renderer lays out for itself when it draws.
    for (size_t i = 0; i < layoutCount_; ++i) {
        for (const UiNode& node : layouts_[i].nodes()) {
            if (auto* scroll = enabledOn<ScrollRect>(*node.entity)) scroll->glide(dt);
        }
    }
    edit();
    if (InputField::focusedField() == nullptr) focus_.update(input_, layouts_, layoutCount_, dt);
    steerJoysticks();
}

void UiSystem::press(const Pointer& p) {
    // A pointer already captured keeps its first capture, so one id never has two.
    if (std::any_of(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == p.id; }))
        return;
    // Made even when the press misses the UI. With onUi false the capture moves nothing and the
    // pointer stays the game's until it lifts, even if it slides over a button.
    Capture& c = captures_.emplace_back();
    c.id = p.id;
    const Hit hit = hitAt(p.position);
    c.start = c.last = hit.point;
    InputField* field = hit.node ? upwards<InputField>(hit.node->entity) : nullptr;
    // Pressing anywhere but the field being edited ends the editing.
    if (InputField* editing = InputField::focusedField(); editing != nullptr && editing != field)
        editing->blur();
    if (hit.node == nullptr) return;
    c.onUi = true;
    // Kept in the capture so the pointer is converted at the same scale throughout, whatever
    // canvases open or close meanwhile.
    c.scale = layouts_[hit.canvas].fit().scale;
    Entity* target = hit.node->entity;
    // The knob drawn over a stick belongs to the stick.
    if (auto* stick = upwards<Joystick>(target)) {
        const UiNode* node = layouts_[hit.canvas].nodeOf(&stick->entity());
        // A stick held by another pointer is not taken over, but this pointer still counts as
        // being on the UI.
        if (node == nullptr || stick->held()) return;
        const Vec2 own = stick->entity().localScale();
        // The node's scale includes the stick's own, which is divided out to leave that of its
        // surroundings: 3 with an own scale of 1.5 gives 2. An own scale of 0 is treated as 1.
        const Vec2 unitsPerLocal{node->scale.x / (own.x != 0.f ? own.x : 1.f),
                                 node->scale.y / (own.y != 0.f ? own.y : 1.f)};
        stick->press(p.id, hit.point, node->rect, unitsPerLocal);
        c.stick = handleOf(*stick);
        return;
    }
    // Field, list and button can all be held at once; whether the pointer travels decides which of
    // them gets the gesture.
    c.field = handleTo(field);
    c.scroll = handleTo(upwards<ScrollRect>(target));
    Button* button = upwards<Button>(target);
    // A button that is not interactable is neither held nor clicked, yet the press stays with the
    // UI.
    if (button != nullptr && button->interactable) {
        button->setHeld(true);
        c.button = handleOf(*button);
    }
}

void UiSystem::follow(Capture& c, const Pointer& p, float dt) {
    if (!c.onUi) return;
    const Vec2 point{p.position.x / c.scale, (input_.screenSize().y - p.position.y) / c.scale};
    if (Joystick* stick = c.stick.get()) {
        stick->drag(point);
        return;
    }
    ScrollRect* scroll = c.scroll.get();
    // Measured straight from the start, not along the path: wandering 8 units out and back never
    // becomes a drag. Without a list above the target there is no drag at all.
    if (scroll != nullptr && !c.dragging && (point - c.start).length() > kDragThreshold) {
        // A press that travels is a drag of the list, not a tap on what lies in it.
        c.dragging = true;
        if (Button* button = c.button.get()) button->setHeld(false);
        // Forgotten for good, so lifting over the same button or field after a drag neither clicks
        // nor focuses it.
        c.button.reset();
        c.field.reset();
    }
    if (c.dragging && scroll != nullptr) scroll->drag(point - c.last, dt);
    if (Button* button = c.button.get()) {
        // Sliding off the button lets it up and sliding back presses it again, while the capture
        // keeps it.
        const Hit over = hitAt(p.position);
        button->setHeld(over.node != nullptr && upwards<Button>(over.node->entity) == button);
    }
    // Updated before a drag begins as well, so the first drag moves the list by the latest step
    // only and not by the whole way from the start.
    c.last = point;
}

void UiSystem::lift(Capture& c, const Pointer& p) {
    if (Joystick* stick = c.stick.get()) stick->release();
    if (ScrollRect* scroll = c.scroll.get(); scroll != nullptr && c.dragging) scroll->endDrag();
    const Hit over = hitAt(p.position);
    Entity* under = over.node ? over.node->entity : nullptr;
    if (Button* button = c.button.get()) {
        button->setHeld(false);
        // Clicks only when the pointer lifts on the button it pressed; sliding off first cancels
        // the click.
        if (upwards<Button>(under) == button) button->click();
    }
    if (InputField* field = c.field.get(); field != nullptr && upwards<InputField>(under) == field)
        field->focus();
}

void UiSystem::wheel() {
    const Vec2 steps = input_.wheel();
    if (steps.x == 0.f && steps.y == 0.f) return;
    const Pointer* mouse = input_.pointer(Input::kMousePointerId);
    if (mouse == nullptr) return;
    const Hit hit = hitAt(mouse->position);
    ScrollRect* scroll = hit.node ? upwards<ScrollRect>(hit.node->entity) : nullptr;
    if (scroll == nullptr) return;
    // Turning the wheel away from the player goes back towards the start; a list that only scrolls
    // sideways takes the ordinary wheel sideways.
    Vec2 delta{-steps.x * scroll->wheelStep, -steps.y * scroll->wheelStep};
    // One step of 1 with a wheel step of 40 gives (-40, 0). A wheel that really moves sideways
    // keeps its own delta.
    if (scroll->horizontal && !scroll->vertical && steps.x == 0.f)
        delta = {-steps.y * scroll->wheelStep, 0.f};
    scroll->scrollBy(delta);
}

void UiSystem::edit() {
    InputField* field = InputField::focusedField();
    if (field == nullptr || !field->isActiveAndEnabled()) return;
    if (!input_.text().empty()) field->insert(input_.text());
    // Passed on each frame even when empty, so a finished composition disappears from the field.
    field->setComposition(input_.composition());
    // While a composition is open, Backspace edits the composition and must not delete text
    // already in the field.
    if (input_.keyTyped(Key::Backspace) && input_.composition().empty()) field->backspace();
    if (input_.keyPressed(Key::Enter) || input_.keyPressed(Key::Escape)) {
        // Taken here: the focus keys run next in the same frame and would press the field again
        // (Enter) or the panel's back button (Escape).
        input_.consumeKey(Key::Enter);
        input_.consumeKey(Key::Escape);
        field->blur();
        return;
    }
    // Candidates of the IME go just under the field.
    for (size_t i = 0; i < layoutCount_; ++i) {
        if (const UiNode* node = layouts_[i].nodeOf(&field->entity())) {
            const float s = layouts_[i].fit().scale;
            const Vec2 screen = input_.screenSize();
            // The window's y runs down, so the top edge is measured from the screen's height: 1000
            // high, scale 2 and a rect top of 300 give 400. A field scrolled out of sight has no
            // node and makes no request.
            input_.requestTextInput({node->rect.min.x * s, screen.y - node->rect.max.y * s,
                                     node->rect.size().x * s, node->rect.size().y * s});
            return;
        }
    }
}

// The keyboard comes first and the gamepad only fills in when the keys give nothing. While a field
// is being edited the letters belong to it, but the gamepad still steers.
void UiSystem::steerJoysticks() {
    const bool typing = InputField::focusedField() != nullptr;
    for (size_t i = 0; i < layoutCount_; ++i) {
        for (const UiNode& node : layouts_[i].nodes()) {
            auto* stick = enabledOn<Joystick>(*node.entity);
            if (stick == nullptr || stick->held()) continue;
            Vec2 v;
            if (stick->keyboard && !typing) {
                auto axis = [&](Key minus1, Key minus2, Key plus1, Key plus2) {
                    // Opposite keys cancel out: A and D together give 0.
                    return (input_.keyHeld(plus1) || input_.keyHeld(plus2) ? 1.f : 0.f) -
                           (input_.keyHeld(minus1) || input_.keyHeld(minus2) ? 1.f : 0.f);
                };
                v = {axis(Key::A, Key::Left, Key::D, Key::Right), axis(Key::S, Key::Down, Key::W, Key::Up)};
            }
            if (v.x == 0.f && v.y == 0.f && stick->gamepadStick == 0) v = input_.leftStick();
            if (v.x == 0.f && v.y == 0.f && stick->gamepadStick == 1) v = input_.rightStick();
            // Zero is passed on too, so a stick steered by keys is told when they are let go.
            stick->fallback(v);
        }
    }
}

// False for a pointer that went down outside the UI. The capture goes in the same poll that sees
// the lift, so from then on this is false again.
bool UiSystem::consumed(std::int64_t pointerId) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.id == pointerId && c.onUi; });
}

}  // namespace engine
