#pragma once

#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A component of the part at `path` under `root`, held weakly; empty when the template lacks it.
template <typename T>
engine::Handle<T> partOf(engine::Entity& root, std::string_view path) {
    engine::Entity* e = root.find(path);
    T* c = e != nullptr ? e->getComponent<T>() : nullptr;
    return c != nullptr ? engine::handleOf(*c) : engine::Handle<T>{};
}

inline engine::EntityRef entityOf(engine::Entity& root, std::string_view path) {
    engine::Entity* e = root.find(path);
    return e != nullptr ? e->ref() : engine::EntityRef{};
}

inline void setText(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->text = std::move(value);
}

inline void setTextAt(engine::Entity& root, std::string_view path, std::string value) {
    setText(partOf<engine::Text>(root, path), std::move(value));
}

inline void setSpriteAt(engine::Entity& root, std::string_view path, std::string sprite) {
    if (engine::Image* image = partOf<engine::Image>(root, path).get()) image->sprite = std::move(sprite);
}

inline void setShown(const engine::EntityRef& part, bool shown) {
    if (engine::Entity* e = part.get()) e->setActive(shown);
}

// Binds a button's press to `action` on a component that may go away before the press.
template <typename Owner>
void bindButton(const engine::Handle<engine::Button>& button, Owner& owner, void (Owner::*action)()) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    b->addListener([self = engine::handleOf(owner), action] {
        if (Owner* o = self.get()) (o->*action)();
    });
}

}  // namespace game
