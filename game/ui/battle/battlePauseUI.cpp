#include "game/ui/battle/battlePauseUI.h"

#include "engine/core/Log.h"

namespace game {

void battlePauseUI::showDetail() {
    engine::Log::info("battlePauseUI showDetail: 暂停界面尚未实现");
}

}  // namespace game
