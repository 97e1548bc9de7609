#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Entity.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

bool under(const Entity* e, const Entity& root) {
    for (; e != nullptr; e = e->parent()) {
        if (e == &root) return true;
    }
    return false;
}

// The scroll list a button sits in, or nullptr.
ScrollRect* listOf(const Entity* e) {
    for (; e != nullptr; e = e->parent()) {
        if (auto* list = e->getComponent<ScrollRect>(); list != nullptr && list->isActiveAndEnabled())
            return list;
    }
    return nullptr;
}

// Whether the list can still scroll that way (down is a growing offset).
bool canScroll(const ScrollRect& list, Vec2 direction) {
    if (direction.x > 0.f) return list.horizontal && list.offset().x < list.range().x;
    if (direction.x < 0.f) return list.horizontal && list.offset().x > 0.f;
    if (direction.y < 0.f) return list.vertical && list.offset().y < list.range().y;
    if (direction.y > 0.f) return list.vertical && list.offset().y > 0.f;
    return false;
}

Vec2 centreOf(const UiRect& r) {
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
}

// The scope drawn last: later canvases lie under earlier ones, later nodes over earlier ones.
std::pair<FocusScope*, size_t> topmostScope(const std::vector<UiLayout>& layouts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto& nodes = layouts[i].nodes();
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            auto* scope = it->entity->getComponent<FocusScope>();
            if (scope != nullptr && scope->isActiveAndEnabled()) return {scope, i};
        }
    }
    return {nullptr, 0};
}

Button* buttonAt(const Entity& scopeEntity, const std::string& path) {
    if (path.empty()) return nullptr;
    const Entity* e = const_cast<Entity&>(scopeEntity).find(path);
    Button* b = e != nullptr ? e->getComponent<Button>() : nullptr;
    return b != nullptr && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

}  // namespace

void FocusNavigator::collect(const UiLayout& layout, const Entity& scopeEntity) {
    candidates_.clear();
    const UiNode* scopeNode = layout.nodeOf(&scopeEntity);
    for (const UiNode& node : layout.nodes()) {
        auto* b = node.entity->getComponent<Button>();
        if (b == nullptr || !b->interactable || !b->isActiveAndEnabled() || !under(node.entity, scopeEntity))
            continue;
        // A button as big as the panel is its background (tap outside to close), not a choice: Esc
        // reaches it as the back button.
        if (scopeNode != nullptr && node.rect.size().x >= scopeNode->rect.size().x - 1.f &&
            node.rect.size().y >= scopeNode->rect.size().y - 1.f)
            continue;
        candidates_.push_back({b, centreOf(node.rect), node.rect.size()});
    }
}

void FocusNavigator::setFocus(Button* button) {
    if (Button* old = focus_.get(); old != nullptr && old != button) old->setFocused(false);
    focus_ = button != nullptr ? handleOf(*button) : Handle<Button>{};
    if (button != nullptr) button->setFocused(showing_);
}

void FocusNavigator::step(Vec2 direction) {
    const Button* from = focus_.get();
    Vec2 at;
    Vec2 size;
    for (const Candidate& c : candidates_) {
        if (c.button == from) {
            at = c.centre;
            size = c.size;
        }
    }
    // The nearest button ahead within 45 degrees, sideways distance weighing double so that a step keeps
    // to its line.
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates_) {
        if (c.button == from) continue;
        const Vec2 d = c.centre - at;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        if (across > along) continue;  // more sideways than ahead: not in that direction
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    // Leaving a list whose next rows are only out of sight: bring them in first.
    ScrollRect* list = from != nullptr ? listOf(&from->entity()) : nullptr;
    if (list != nullptr && (best == nullptr || listOf(&best->entity()) != list) &&
        canScroll(*list, direction)) {
        list->scrollBy({direction.x * size.x, -direction.y * size.y});
        pendingStep_ = direction;
        return;
    }
    if (best != nullptr) setFocus(best);
}

Vec2 FocusNavigator::stickStep(Vec2 stick, float dt) {
    if (stick.length() < kStickThreshold) {
        stickDirection_ = {};
        stickHeld_ = 0.f;
        return {};
    }
    const Vec2 direction = std::fabs(stick.x) >= std::fabs(stick.y) ? Vec2{stick.x > 0.f ? 1.f : -1.f, 0.f}
                                                                    : Vec2{0.f, stick.y > 0.f ? 1.f : -1.f};
    if (direction.x != stickDirection_.x || direction.y != stickDirection_.y) {
        stickDirection_ = direction;
        stickHeld_ = 0.f;
        return direction;
    }
    stickHeld_ += dt;
    if (stickHeld_ < kRepeatSeconds) return {};
    stickHeld_ = 0.f;
    return direction;
}

void FocusNavigator::update(Input& input, const std::vector<UiLayout>& layouts, size_t count, float dt) {
    auto [scope, canvas] = topmostScope(layouts, count);
    if (scope != scope_.get()) {
        scope_ = scope != nullptr ? handleOf(*scope) : Handle<FocusScope>{};
        setFocus(nullptr);
    }
    if (scope == nullptr) {
        stickStep({}, dt);
        return;
    }
    for (const Pointer& p : input.pointers()) {
        if (!p.pressed) continue;
        showing_ = false;
        if (Button* b = focus_.get()) b->setFocused(false);
    }
    collect(layouts[canvas], scope->entity());
    Button* current = focus_.get();
    const bool stillThere = std::any_of(candidates_.begin(), candidates_.end(),
                                        [&](const Candidate& c) { return c.button == current; });
    if (!stillThere) {
        Button* first = buttonAt(scope->entity(), scope->firstButton);
        if (first == nullptr && !candidates_.empty()) {
            // Top to bottom, then left to right (canvas y points up).
            const Candidate* best = &candidates_.front();
            for (const Candidate& c : candidates_) {
                if (c.centre.y > best->centre.y + 1.f ||
                    (std::fabs(c.centre.y - best->centre.y) <= 1.f && c.centre.x < best->centre.x))
                    best = &c;
            }
            first = best->button;
        }
        setFocus(first);
    }

    if (pendingStep_.x != 0.f || pendingStep_.y != 0.f) step(std::exchange(pendingStep_, Vec2{}));

    Vec2 direction = stickStep(input.leftStick(), dt);
    const std::pair<Key, Vec2> arrows[] = {
        {Key::Up, {0.f, 1.f}}, {Key::Down, {0.f, -1.f}}, {Key::Left, {-1.f, 0.f}}, {Key::Right, {1.f, 0.f}}};
    for (const auto& [key, d] : arrows) {
        if (input.keyTyped(key)) direction = d;
    }
    if (direction.x != 0.f || direction.y != 0.f) {
        // The first step only shows where the focus is.
        if (showing_) step(direction);
        showing_ = true;
        setFocus(focus_.get());
    }
    if (input.keyPressed(Key::Enter)) {
        input.consumeKey(Key::Enter);
        if (Button* b = focus_.get()) b->click();
    }
    // Start (the pause key) goes back too, so that it closes the pause panel it opened.
    if (input.keyPressed(Key::Escape) || input.keyPressed(Key::Pause)) {
        input.consumeKey(Key::Escape);
        input.consumeKey(Key::Pause);
        if (FocusScope* open = scope_.get()) {
            if (Button* back = buttonAt(open->entity(), open->backButton)) back->click();
        }
    }
}

}  // namespace engine
