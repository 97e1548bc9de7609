#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of one screen. Screens draw in ascending sorting order; input reaches the highest first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// A run of text. The drawing backend lays it out with the CJK font.
class Text : public Component {
public:
    std::string text;
    int fontSize = 36;
    Vec3 color{1.f, 1.f, 1.f};
};

// A picture by sprite asset path, with a fill amount (0 to 1) for bars and a grey look for locked items.
class Image : public Component {
public:
    std::string sprite;
    float fillAmount = 1.f;
    bool grey = false;
};

// A pressable control. Listeners run in the order they were added; a button that is not interactable
// ignores presses.
class Button : public Component {
public:
    bool interactable = true;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // What a press does: the input layer calls it when a pointer is released over the button.
    void click();

private:
    std::vector<std::function<void()>> listeners_;
};

// Makes the UI components known to templates.
void registerUiComponents();

}  // namespace engine
