/*
 * Lets the player pick a map and start on it, or try a locked one through an ad. OnInit binds the
 * widgets, blocks starting and requests the map list; ShowLevel builds the rows, and ShowLevelInfo
 * moves the selection held in curMap. Whether a map is unlocked is read from the player data at
 * each draw, so ShowLevel must run again for a changed list to show in the rows. Both ways of
 * starting end in Confirm.
 */
#include "game/ui/menu/SelectLevelUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UICommonFunc.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {

void SelectLevelUI::OnInit(MainCtrl& mainCtrl) {
    ctrl_ = &mainCtrl;
    engine::Entity& root = entity();
    content = entityOf(root, "selectLevel/levelList/Viewport/Content");
    levelName = partOf<engine::Text>(root, "mapName");
    startBtn = partOf<engine::Button>(root, "use");
    adBtn = entityOf(root, "ad");
    if (!content.alive() || !startBtn || !adBtn.alive()) engine::Log::error("SelectLevelUI 模板缺少部件");
    bindButton(startBtn, *this, &SelectLevelUI::Confirm);
    bindButton(partOf<engine::Button>(root, "ad"), *this, &SelectLevelUI::ShowAd);
    bindButton(partOf<engine::Button>(root, "mask"), *this, &SelectLevelUI::Close);
    // With no map selected yet, neither starting nor an ad is offered; ShowLevelInfo enables one
    // of them.
    if (engine::Button* b = startBtn.get()) b->interactable = false;
    setShown(adBtn, false);
    mainCtrl.GetMapList();
}

void SelectLevelUI::ShowLevel() {
    const std::vector<MapClass>& maps = DbManager::Instance().mapDB;
    engine::Entity* list = content.get();
    if (list == nullptr) return;
    for (size_t i = 0; i < maps.size(); ++i) {
        const MapClass& map = maps[i];
        engine::Entity* row = menuRowAt(*list, i, kRow);
        if (row == nullptr) return;
        row->setName(std::to_string(map.id));
        setTextAt(*row, "title/mapName", map.name);
        setTextAt(*row, "desc", map.intro);
        setSpriteAt(*row, "mapIcon", "Sprite2D/SmallMap_Spr/" + std::to_string(map.id));
        if (auto* press = row->getComponent<engine::Button>()) {
            // A redraw reuses the rows, so the earlier listener is dropped before the new one is
            // added.
            press->removeAllListeners();
            press->addListener([self = engine::handleOf(*this), map] {
                if (SelectLevelUI* ui = self.get()) ui->ShowLevelInfo(map);
            });
        }
        // Every mark is cleared here, and the ShowLevelInfo call after the loop sets the one for
        // the selected map.
        showAt(*row, "selectState", false);
        if (auto* icon = partOf<engine::Image>(*row, "mapIcon").get()) icon->grey = !isGetMap(map.id);
    }
    if (maps.empty()) return;
    // A redraw keeps the player's selection; the first map is chosen only when there is none.
    ShowLevelInfo(curMap ? *curMap : maps.front());
}

void SelectLevelUI::ShowLevelInfo(const MapClass& map) {
    engine::Entity* list = content.get();
    if (list != nullptr && curMap) {
        // Runs before curMap is replaced, because the old row is found by the old map's id, which
        // ShowLevel gave it as its name.
        if (engine::Entity* row = list->find(std::to_string(curMap->id))) showAt(*row, "selectState", false);
    }
    curMap = map;
    if (list != nullptr) {
        if (engine::Entity* row = list->find(std::to_string(map.id))) showAt(*row, "selectState", true);
    }
    setText(levelName, map.name);
    const bool unlocked = isGetMap(map.id);
    // Start and ad exclude each other: an unlocked map enables the start button and hides the ad,
    // a locked one does the reverse.
    if (engine::Button* b = startBtn.get()) b->interactable = unlocked;
    setShown(adBtn, !unlocked);
}

bool SelectLevelUI::isGetMap(int id) {
    // Without player data every map counts as locked.
    if (!GameEntry::PlayerData) return false;
    const std::vector<int>& maps = GameEntry::PlayerData->mapList;
    return std::find(maps.begin(), maps.end(), id) != maps.end();
}

// Does not test the lock itself: the start button is kept inactive for locked maps, while the ad
// callback comes here precisely to start one.
void SelectLevelUI::Confirm() {
    if (!curMap) {
        engine::Log::error("选择地图出错");
        return;
    }
    const int id = curMap->id;
    entity().destroy();
    ctrl_->SelectLevelConfirm(id);
}

void SelectLevelUI::ShowAd() {
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::TryMap,
                                         [self = engine::handleOf(*this)](AdvertisementType) {
                                             // The handle is null if the screen was closed before
                                             // the ad called back, and then no map is started.
                                             if (SelectLevelUI* ui = self.get()) ui->Confirm();
                                         });
}

void SelectLevelUI::Close() {
    entity().destroy();
}

void SelectLevelUI::update() {
    if (engine::Entity* ad = adBtn.get()) UICommonFunc::AdUpdate(ad);
}

}  // namespace game
