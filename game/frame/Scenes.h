#pragma once

namespace engine {
class World;
}

namespace game {

enum SceneIndex : int { kStartScene = 0 };

// Scene files ("Scenes/Start.json") list the templates of their root entities, in creation order.
void registerScenes(engine::World& world);

}  // namespace game
