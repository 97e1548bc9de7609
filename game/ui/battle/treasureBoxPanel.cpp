#include "game/ui/battle/treasureBoxPanel.h"

#include "engine/core/Log.h"

namespace game {

void treasureBoxPanel::updateList() {
    engine::Log::info("treasureBoxPanel updateList: 宝箱界面尚未实现");
}

}  // namespace game
