#include "game/ui/battle/battlePauseUI.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/battle/gameManager.h"

namespace game {

void battlePauseUI::showDetail() {
    engine::Log::info("battlePauseUI showDetail: 暂停界面尚未实现");
}

void battlePauseUI::logoutBattleCab() {
    entity().setActive(false);
    if (gameManager* battle = gameManager::Instance) battle->gameOver();
}

}  // namespace game
