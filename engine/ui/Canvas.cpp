#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A listener may close the screen (destroy is deferred) or replace the listeners: run a copy.
    auto listeners = listeners_;
    for (auto& listener : listeners) {
        if (listener) listener();
    }
}

void registerUiComponents() {
    ComponentRegistry::add<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    ComponentRegistry::add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color);
    ComponentRegistry::add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount)
        .field("grey", &Image::grey);
    ComponentRegistry::add<Button>("Button").field("interactable", &Button::interactable);
}

}  // namespace engine
