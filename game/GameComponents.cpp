/*
 * Ties the component names that templates use to C++ types, then fills the start-up hooks of
 * GameEntry. Engine components are registered first, then the shared game ones, then the battle,
 * battle UI and menu groups, and the hooks are connected last. Fields listed with a type are bound
 * by member pointer under the given string.
 */
#include "game/GameComponents.h"

#include "engine/audio/AudioChannel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/TipsUI.h"
#include "game/frame/UIManager.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/BattleUiComponents.h"
#include "game/ui/menu/LogoUI.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuComponents.h"

namespace game {
namespace {

// Each lambda asks for its singleton only when the hook is called, so connecting them shows no
// logo, loads no table and opens no menu.
void connectStartup() {
    GameEntry::Startup.showLogo = [] { UIManager::Instance().Create<LogoUI>("Logo"); };
    GameEntry::Startup.loadTables = [] { DbManager::Instance().loadAllDB(); };
    GameEntry::Startup.openMenus = [] { MainCtrl::Instance().OnInit(); };
}

}  // namespace

void registerGameComponents() {
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::ComponentRegistry::add<GameEntry>("GameEntry");
    engine::ComponentRegistry::add<TipsUI_Confirm>("TipsUI_Confirm");
    engine::ComponentRegistry::add<TipsUI_Select>("TipsUI_Select");
    engine::ComponentRegistry::add<TipsUI_Text>("TipsUI_Text");
    engine::ComponentRegistry::add<LogoUI>("LogoUI")
        .field("logoTime", &LogoUI::logoTime)
        .field("allTime", &LogoUI::allTime);
    engine::ComponentRegistry::add<engine::AudioSource>("AudioSource")
        .field("loop", &engine::AudioSource::loop)
        .field("playOnAwake", &engine::AudioSource::playOnAwake);
    registerBattleComponents();
    registerBattleUiComponents();
    registerMenuComponents();
    connectStartup();
}

}  // namespace game
