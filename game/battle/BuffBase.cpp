/*
 * Ages one buff; removal is only queued, because BuffManager is looping over its map during this
 * call.
 */
#include "game/battle/BuffBase.h"

#include "engine/core/World.h"
#include "game/battle/BuffManager.h"

namespace game {

void BuffBase::OnUpdate() {
    time -= engine::World::current().time.deltaTime;
    if (time < 0.f) BuffManager::Instance().RemoveBuff(buffType);
}

}  // namespace game
