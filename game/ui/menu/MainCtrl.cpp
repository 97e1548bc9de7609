#include "game/ui/menu/MainCtrl.h"

#include "engine/core/Log.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ConstStr.h"

namespace game {

MainCtrl& MainCtrl::Instance() {
    static MainCtrl* ctrl = new MainCtrl();  // kept for the whole run, across scene loads
    return *ctrl;
}

void MainCtrl::OnInit() {
    engine::Log::info("MainCtrl OnInit");
    AudioManager::Instance().PlaySound(ConstStr::MainAudio);
}

}  // namespace game
