#include "game/abilities/Needle.h"

#include "engine/core/Log.h"

namespace game {

void Needle::setNewNeedle() {
    engine::Log::debug("Needle setNewNeedle: 飞针尚未实现");
}

}  // namespace game
