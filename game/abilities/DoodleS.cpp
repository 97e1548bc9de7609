/*
 * Runs Doodle's toss under id 6, logging a launch only when toss succeeds and a follow-up only
 * below weapons_num.
 */
#include "game/abilities/DoodleS.h"

#include "engine/core/Log.h"

namespace game {

DoodleS::DoodleS() : Doodle(6) {}

void DoodleS::logic(int curSortId) {
    if (toss(curSortId)) engine::Log::info("发射");
}

void DoodleS::followUp() {
    if (curAmonut < weapons_num) engine::Log::info("curAmonut == {}", curAmonut);
    Doodle::followUp();
}

}  // namespace game
