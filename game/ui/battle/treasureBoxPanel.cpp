/*
 * Takes one treasure box from closed to paid out. updateList resets the panel to the closed box
 * and stops time, showDetail swaps to the contents page, fetches the entries and adds the gold to
 * the battle, and closeLay hides the panel and restarts time. The opened_ flag ties these
 * together: updateList clears it and showDetail sets it, so each showing pays once.
 */
#include "game/ui/battle/treasureBoxPanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/gameManager.h"
#include "game/ui/battle/EntrySlot.h"
#include "game/ui/battle/PanelParts.h"

namespace game {

void treasureBoxPanel::awake() {
    init();
}

void treasureBoxPanel::init() {
    if (isInit_) return;
    isInit_ = true;
    engine::Entity& root = entity();
    boxBg = entityOf(root, "boxBg");
    boxGoodsBg = entityOf(root, "boxGoodsBg");
    openBoxBtn = partOf<engine::Button>(root, "boxBg/box");
    goldNumText = partOf<engine::Text>(root, "boxGoodsBg/goldNumText");
    goodsPanel = entityOf(root, "boxGoodsBg/goodsPanel");
    abilityPanel = entityOf(root, "boxGoodsBg/Ability");
    closeBtn = partOf<engine::Button>(root, "boxGoodsBg/Button");
    if (!boxBg.alive() || !boxGoodsBg.alive() || !openBoxBtn || !closeBtn)
        engine::Log::error("treasureBoxPanel: 模板缺少宝箱或关闭按钮");
    bindButton(openBoxBtn, *this, &treasureBoxPanel::showDetail);
    bindButton(closeBtn, *this, &treasureBoxPanel::closeLay);
    setShown(boxBg, true);
    setShown(boxGoodsBg, false);
}

void treasureBoxPanel::updateList() {
    // Called here too, so the parts are found and bound even if updateList runs before awake.
    init();
    engine::World::current().time.timeScale = 0.f;
    opened_ = false;
    setShown(boxBg, true);
    setShown(boxGoodsBg, false);
    entity().setActive(true);
}

// Two ordinary entries with a roll of 15 give 15 + 40 = 55. A single entry of type 2 or 4 with id
// 10 also gives 55: 15 + 20 for the entry + 20 extra.
int treasureBoxPanel::goldFor(const std::vector<ListItemData>& entries, int roll) {
    int gold = roll + 20 * static_cast<int>(entries.size());
    for (const ListItemData& item : entries) {
        if ((item.type == 2 || item.type == 4) && item.id == 10) gold += 20;
    }
    return gold;
}

void treasureBoxPanel::showDetail() {
    if (opened_) return;
    // Set before anything else, because treasureBox() applies the box and addGold pays it; neither
    // may happen twice for one showing.
    opened_ = true;
    setShown(boxBg, false);
    setShown(boxGoodsBg, true);
    const std::vector<ListItemData> entries = AbilityManager::Instance().treasureBox();
    // The upper bound is exclusive, so the roll is 15 to 24. The gold counts every entry returned,
    // even beyond the kItems that can be drawn.
    const int gold = goldFor(entries, engine::World::current().random.range(15, 25));
    for (int i = 0; i < kItems; ++i) {
        engine::Entity* panel = goodsPanel.get();
        engine::Entity* item = panel != nullptr ? panel->find("item" + std::to_string(i)) : nullptr;
        // A missing item child only leaves that picture out; the remaining items, the detail and
        // the gold still go through.
        if (item == nullptr) continue;
        const bool shown = i < static_cast<int>(entries.size());
        item->setActive(shown);
        if (!shown) continue;
        const ListItemData& entry = entries[static_cast<size_t>(i)];
        setSpriteAt(*item, "image", entryIcon(entry.id, entry.type));
        engine::Log::info(
            "{}{}", entry.type == 2 || entry.type == 4 ? "listItemData22 === " : "listItemData11 === ", i);
    }
    engine::Entity* detail = abilityPanel.get();
    if (detail != nullptr) detail->setActive(!entries.empty());
    // front() needs a non-empty list, hence the second test; with no entries the detail stays
    // hidden.
    if (detail != nullptr && !entries.empty()) fillEntrySlot(*detail, entries.front());
    setText(goldNumText, "x" + std::to_string(gold));
    if (gameManager* battle = gameManager::Instance) battle->addGold(gold);
}

void treasureBoxPanel::closeLay() {
    entity().setActive(false);
    engine::World::current().time.timeScale = 1.f;
}

}  // namespace game
