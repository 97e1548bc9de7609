/*
 * Registers each menu screen's component class with the engine's registry under a fixed name, in
 * one call that has to come before the first menu template is built.
 */
#include "game/ui/menu/MenuComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/menu/AchievementUI.h"
#include "game/ui/menu/CollectionUI.h"
#include "game/ui/menu/LoginUI.h"
#include "game/ui/menu/MailUI.h"
#include "game/ui/menu/MainUI_Test.h"
#include "game/ui/menu/MakeNameUI.h"
#include "game/ui/menu/RankListUI.h"
#include "game/ui/menu/SelectHeroUI.h"
#include "game/ui/menu/SelectItemUI.h"
#include "game/ui/menu/SelectLevelUI.h"
#include "game/ui/menu/SelectPortraitUI.h"
#include "game/ui/menu/SettingUI.h"

namespace game {

// The string is the key and the template argument the class behind it. The two are spelled alike
// here, but only the string is matched at run time: renaming a class needs no template change as
// long as its string stays. A new menu component needs its own line here.
void registerMenuComponents() {
    engine::ComponentRegistry::add<MailUI>("MailUI");
    engine::ComponentRegistry::add<LoginUI>("LoginUI");
    engine::ComponentRegistry::add<MainUI_Test>("MainUI_Test");
    engine::ComponentRegistry::add<MakeNameUI>("MakeNameUI");
    engine::ComponentRegistry::add<SelectHeroUI>("SelectHeroUI");
    engine::ComponentRegistry::add<SelectLevelUI>("SelectLevelUI");
    engine::ComponentRegistry::add<SelectItemUI>("SelectItemUI");
    engine::ComponentRegistry::add<SelectPortraitUI>("SelectPortraitUI");
    engine::ComponentRegistry::add<CollectionUI>("CollectionUI");
    engine::ComponentRegistry::add<AchievementUI>("AchievementUI");
    engine::ComponentRegistry::add<RankListUI>("RankListUI");
    engine::ComponentRegistry::add<SettingUI>("SettingUI");
}

}  // namespace game
