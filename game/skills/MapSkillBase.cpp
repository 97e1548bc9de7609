/*
 * Runs a map skill's cool-down: OnUpdate counts it down, CheckPlay fires and restarts it.
 */
#include "game/skills/MapSkillBase.h"

#include "engine/core/World.h"

namespace game {

void MapSkillBase::OnUpdate() {
    if (curCD >= 0.f) curCD -= engine::World::current().time.deltaTime;
}

void MapSkillBase::CheckPlay() {
    if (curCD > 0.f) return;
    Handler();
    curCD = skillCD;
}

}  // namespace game
