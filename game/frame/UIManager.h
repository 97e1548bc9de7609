#pragma once

#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "game/frame/Singleton.h"

namespace game {

// Creates screens from the templates under "Prefabs/Base/" and stacks them under the screen root.
class UIManager : public Singleton<UIManager> {
public:
    // The scene entity "UIRoot", found on first use and again after a scene load replaced it.
    engine::Entity* UIRoot();
    // The sorting order for the screen just added: one above the screen before it, unless that one
    // lifted itself to 1000 or more; then the number of screens.
    int GetOrder();

    template <typename T>
    T* Create(std::string_view assetName) {
        engine::Entity* screen = CreateScreen(assetName);
        return screen ? screen->getComponent<T>() : nullptr;
    }
    // The screen entity itself; nullptr (logged) when the template is missing or broken.
    engine::Entity* CreateScreen(std::string_view assetName);

private:
    engine::EntityRef uiRoot;
};

}  // namespace game
