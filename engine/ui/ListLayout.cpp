#include "engine/ui/ListLayout.h"

#include "engine/core/Log.h"

namespace engine {

void ListLayout::setDirectionName(const std::string& name) {
    if (name == "Vertical") {
        direction = Direction::Vertical;
    } else if (name == "Horizontal") {
        direction = Direction::Horizontal;
    } else if (name == "Grid") {
        direction = Direction::Grid;
    } else {
        Log::error("列表方向无效: {} (可用 Vertical, Horizontal, Grid)", name);
    }
}

}  // namespace engine
