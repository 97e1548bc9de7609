/*
 * Shows the outcome of a battle on two pages, both read from StatisticsManager. awake finds the
 * parts, hides the sample items and fills the first page; the next button swaps the pages and
 * fills the second on its first press. The statistics must therefore last until ReStart, which
 * clears them and loads the start scene. showDetail closes and logs the statistics, once for each
 * panel.
 */
#include "game/ui/battle/gameOverPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/battle/gameManager.h"
#include "game/frame/Scenes.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/EntrySlot.h"
#include "game/ui/battle/PanelParts.h"

namespace game {
namespace {

// One copy of an item template under a list's content, shown.
engine::Entity* addItem(const engine::EntityRef& content, const char* itemTemplate) {
    // Gives null when the list or the copy cannot be had; callers then leave out that row and go
    // on.
    engine::Entity* parent = content.get();
    if (parent == nullptr) return nullptr;
    engine::Entity* item = engine::Templates::instantiate(itemTemplate, parent);
    if (item != nullptr) item->setActive(true);
    return item;
}

std::string weaponName(int id) {
    // A weapon without a record still gets its row, named by its id, such as "#7", and the gap is
    // logged.
    const AbilityClass* record = DbManager::Instance().getAbilityDataById(id);
    if (record != nullptr) return record->name;
    engine::Log::error("gameOverPanel: 武器没有记录 id == {}", id);
    return "#" + std::to_string(id);
}

bool isWin(const StatisticsManager& s) {
    // Either is enough: killing the boss, or lasting kBattleSeconds.
    return s.isKillBoss || s.liveTime >= gameManager::kBattleSeconds;
}

}  // namespace

// Counts at least one second, so a weapon gained in the last second cannot make damagePerSecond
// divide by zero.
int gameOverPanel::secondsHeld(const WispSdata& w) {
    return std::max(1, w.endTime - w.startTime);
}

int gameOverPanel::damagePerSecond(const WispSdata& w) {
    // The fraction is dropped: 500 damage over 120 seconds gives 4.
    return w.hurtSum / secondsHeld(w);
}

void gameOverPanel::showDetail() {
    // Later calls do nothing, so the end is not set a second time.
    if (isSent_) return;
    isSent_ = true;
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.setEnd();
    statistics.LogData();
}

void gameOverPanel::awake() {
    engine::Entity& root = entity();
    panel1 = entityOf(root, "panel1");
    panel2 = entityOf(root, "panel2");
    propCont = entityOf(root, "panel1/propScv/Viewport/Content");
    equipCont = entityOf(root, "panel1/equipScv/Viewport/Content");
    partnerCont = entityOf(root, "panel1/partnerScv/Viewport/Content");
    propItem = entityOf(root, "panel1/propScv/Viewport/Content/propItem");
    equipItem = entityOf(root, "panel1/equipScv/Viewport/Content/equipItem");
    partnerItem = entityOf(root, "panel1/partnerScv/Viewport/Content/partnerItem");
    nextBtn = partOf<engine::Button>(root, "panel1/nextBtn");
    timeText = partOf<engine::Text>(root, "panel2/timeText");
    goldText = partOf<engine::Text>(root, "panel2/goldText");
    lvText = partOf<engine::Text>(root, "panel2/lvText");
    killText = partOf<engine::Text>(root, "panel2/killText");
    scoreText = partOf<engine::Text>(root, "panel2/scoreText");
    restartBtn = partOf<engine::Button>(root, "panel2/restartBtn");
    titleText = partOf<engine::Text>(root, "panel2/titleText");
    wispCont = entityOf(root, "panel2/wispScv/Viewport/Content");
    wispItem = entityOf(root, "panel2/wispScv/Viewport/Content/wispItem");
    // Only logged: showing or binding a missing part does nothing, so the parts that exist still
    // work.
    if (!panel1.alive() || !panel2.alive() || !nextBtn || !restartBtn)
        engine::Log::error("gameOverPanel: 模板缺少页面或按钮");
    bindButton(nextBtn, *this, &gameOverPanel::nexCab);
    bindButton(restartBtn, *this, &gameOverPanel::ReStart);
    // These items already stand in the lists; they are hidden so that only the copies made by
    // addItem show as rows.
    for (const engine::EntityRef* item : {&propItem, &equipItem, &partnerItem, &wispItem})
        setShown(*item, false);
    // Uses the list contents found above, so it must come after them.
    fillPage1();
    setShown(panel1, true);
    setShown(panel2, false);
}

void gameOverPanel::fillPage1() {
    const StatisticsManager& s = StatisticsManager::Instance();
    if (engine::Entity* page = panel1.get()) setTextAt(*page, "resultText", isWin(s) ? "胜利" : "失败");
    for (const auto& [id, count] : s.propDic) {
        if (engine::Entity* item = addItem(propCont, kPropItem)) {
            setSpriteAt(*item, "Image", "Sprite2D/Prop_Spr/prop" + std::to_string(id));
            setTextAt(*item, "Text", std::to_string(count));
        }
    }
    // Weapons and passives share one list, weapons first. A weapon brings its own type for the
    // icon, a passive uses the fixed 2.
    auto equip = [&](int id, int type, int lv) {
        if (engine::Entity* item = addItem(equipCont, kEquipItem)) {
            setSpriteAt(*item, "Image", entryIcon(id, type));
            setTextAt(*item, "Text", std::to_string(lv));
        }
    };
    for (const auto& [id, w] : s.wispDic)
        equip(id, w.type, w.lv);
    for (const auto& [id, p] : s.passDic)
        equip(id, 2, p.lv);
    for (int heroId : s.partnerList) {
        if (engine::Entity* item = addItem(partnerCont, kPartnerItem))
            setSpriteAt(*item, "head", "Sprite2D/endPartnerHead_Spr/head" + std::to_string(heroId));
    }
}

void gameOverPanel::nexCab() {
    setShown(panel1, false);
    setShown(panel2, true);
    // Rows are added, never replaced, so filling the page again would list each weapon twice.
    if (page2Filled_) return;
    page2Filled_ = true;
    const StatisticsManager& s = StatisticsManager::Instance();
    setText(timeText, std::to_string(s.liveTime));
    setText(goldText, std::to_string(s.goldNum));
    setText(lvText, std::to_string(s.heroLv));
    setText(killText, std::to_string(s.killNum));
    const MapClass* map = DbManager::Instance().getMapClassById(s.mapId);
    // A map without a record leaves the title empty.
    setText(titleText, map != nullptr ? map->name : std::string());
    for (const auto& [id, w] : s.wispDic) {
        engine::Entity* item = addItem(wispCont, kWispItem);
        // A row that cannot be made is skipped and the remaining weapons are still listed.
        if (item == nullptr) continue;
        setSpriteAt(*item, "Image", entryIcon(id, w.type));
        setTextAt(*item, "nameText", weaponName(id));
        setTextAt(*item, "lvText", std::to_string(w.lv));
        setTextAt(*item, "hurtText", std::to_string(w.hurtSum));
        // Both figures rest on the same seconds: a weapon held from 60 to 180 with 2400 damage
        // shows 120 and 20.
        setTextAt(*item, "timeText", std::to_string(secondsHeld(w)));
        setTextAt(*item, "sHurtText", std::to_string(damagePerSecond(w)));
    }
}

void gameOverPanel::ReStart() {
    // A second press before the scene changes would clear the data and ask for the load again.
    if (isLeaving_) return;
    isLeaving_ = true;
    // From here on the figures behind both pages are gone, so nothing may fill a page after this.
    StatisticsManager::Instance().clearData();
    engine::World::current().loadScene(kStartScene);
}

}  // namespace game
