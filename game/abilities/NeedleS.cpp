#include "game/abilities/NeedleS.h"

#include "engine/core/Log.h"

namespace game {

void NeedleS::setNewNeedle() {
    engine::Log::debug("NeedleS setNewNeedle: 进化飞针尚未实现");
}

}  // namespace game
