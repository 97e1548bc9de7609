/*
 * Finds the screen root, creates screens under it and sets their canvas order. CreateScreen must
 * instantiate before it calls GetOrder, which takes the root's last child to be the new screen.
 */
#include "game/frame/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::Entity* UIManager::UIRoot() {
    if (engine::Entity* cached = uiRoot.get()) return cached;
    engine::Entity* found = engine::World::current().find("UIRoot");
    uiRoot = found ? found->ref() : engine::EntityRef{};
    return found;
}

int UIManager::GetOrder() {
    engine::Entity* root = UIRoot();
    if (root == nullptr) return 0;
    const size_t n = root->childCount();
    if (n > 1) {
        // n - 2 is the screen before the newest. With four children, a third at order 7 gives 8; a
        // third at 1000 or without a canvas gives 4.
        const auto* previous = root->child(n - 2)->getComponent<engine::Canvas>();
        if (previous != nullptr && previous->sortingOrder < 1000) return previous->sortingOrder + 1;
    }
    return static_cast<int>(n);
}

engine::Entity* UIManager::CreateScreen(std::string_view assetName) {
    engine::Entity* root = UIRoot();
    if (root == nullptr) engine::Log::error("没有找到 UIRoot, 界面 {} 放在场景根上", assetName);
    engine::Entity* screen = engine::Templates::instantiate("Prefabs/Base/" + std::string(assetName), root);
    if (screen == nullptr) return nullptr;
    if (auto* canvas = screen->getComponent<engine::Canvas>()) canvas->sortingOrder = GetOrder();
    return screen;
}

}  // namespace game
