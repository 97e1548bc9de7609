#include "game/ui/battle/gameOverPanel.h"

#include "game/battle/StatisticsManager.h"

namespace game {

void gameOverPanel::showDetail() {
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.setEnd();
    statistics.LogData();
}

}  // namespace game
