#include "game/abilities/Laurel.h"

#include "engine/core/Log.h"

namespace game {

void Laurel::setStart() {
    engine::Log::debug("Laurel setStart: 光环尚未实现");
}

}  // namespace game
