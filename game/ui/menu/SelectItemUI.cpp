/*
 * Shows the talents of the table with the levels the player holds, and sends purchases and resets
 * to the server. OnInit binds the widgets, blocks buying and asks for the levels; ShowTalentList
 * stores them and builds the rows. From then on talentList is the one source of levels, which
 * refreshTalent and resetTalent change before redrawing. Row position, table position and checkId
 * are the same index, so rows must stay in table order.
 */
#include "game/ui/menu/SelectItemUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/frame/UICommonFunc.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

const std::vector<TalentClass>& talents() {
    return DbManager::Instance().talentDB;
}

std::string talentIcon(int id) {
    return "Sprite2D/Ability_Spr/smallSpr/abilities" + std::to_string(id);
}

}  // namespace

void SelectItemUI::OnInit(MainCtrl& mainCtrl) {
    ctrl_ = &mainCtrl;
    engine::Entity& root = entity();
    content = entityOf(root, "talentList/Viewport/Content");
    resetBtn = partOf<engine::Button>(root, "resetBtn");
    buyBtn = partOf<engine::Button>(root, "buyBtn");
    disableBuyBtn = entityOf(root, "disableBuyBtn");
    coinNum = partOf<engine::Text>(root, "coin/coinNum");
    nameText = partOf<engine::Text>(root, "name");
    descText = partOf<engine::Text>(root, "desc");
    weaponFrame = entityOf(root, "weaponFrame");
    itemImage = partOf<engine::Image>(root, "weaponFrame/weapon");
    if (!content.alive() || !resetBtn || !buyBtn || !disableBuyBtn.alive())
        engine::Log::error("SelectItemUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &SelectItemUI::Close);
    bindButton(buyBtn, *this, &SelectItemUI::buyCab);
    bindButton(resetBtn, *this, &SelectItemUI::resetCab);
    // Nothing to buy before the server has told the levels.
    setShown(disableBuyBtn, true);
    if (engine::Button* b = buyBtn.get()) b->entity().setActive(false);
    setShown(weaponFrame, false);
    // Asked for last, when the widgets an answer would fill are already bound.
    mainCtrl.GetTalentList();
}

void SelectItemUI::ShowTalentList(std::vector<talentNet> list) {
    // Stored before any drawing, because drawLevels and showDetails read the levels from this
    // member.
    talentList = std::move(list);
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    // The rows follow the table, not the received list, so a talent the list leaves out still gets
    // a row, at level 0.
    for (size_t i = 0; i < talents().size(); ++i) {
        const TalentClass& talent = talents()[i];
        engine::Entity* row = menuRowAt(*rows, i, kRow);
        if (row == nullptr) return;
        row->setName(std::to_string(talent.id));
        setTextAt(*row, "name", talent.name);
        setSpriteAt(*row, "itemFrame/itemImage", talentIcon(talent.id));
        drawLevels(*row, talent.id, talent.lvmax);
        if (auto* press = row->getComponent<engine::Button>()) {
            press->removeAllListeners();
            // The press carries the position in the table, not the talent's id, since checkCab
            // stores it as checkId.
            press->addListener([self = engine::handleOf(*this), index = static_cast<int>(i)] {
                if (SelectItemUI* ui = self.get()) ui->checkCab(index);
            });
        }
    }
    checkOne();
}

// Shows one frame per possible level and marks the bought ones: with lvmax 3 and level 2, frames 0
// to 2 are visible, 0 and 1 are marked, and 3 and 4 are hidden. A talent with more than
// kLevelFrames levels shows only that many frames.
void SelectItemUI::drawLevels(engine::Entity& row, int talentId, int lvmax) const {
    const int lv = getTalentLv(talentId);
    for (int k = 0; k < kLevelFrames; ++k) {
        const std::string frame = "lvPanel/frame" + std::to_string(k);
        showAt(row, frame, k < lvmax);
        showAt(row, frame + "/selected", k < lv);
    }
}

// Sets the mark on every row, on or off, so the previous selection needs no separate clearing.
// checkId starts at 0, so the first talent is selected when the list first appears.
void SelectItemUI::checkOne() {
    if (engine::Entity* rows = content.get()) {
        for (size_t p = 0; p < rows->childCount(); ++p)
            showAt(*rows->child(p), "selected", static_cast<int>(p) == checkId);
    }
    showDetails();
}

void SelectItemUI::showDetails() {
    if (checkId < 0 || static_cast<size_t>(checkId) >= talents().size()) return;
    const TalentClass& talent = talents()[static_cast<size_t>(checkId)];
    setText(nameText, talent.name);
    setText(descText, talent.effect);
    setShown(weaponFrame, true);
    if (engine::Image* image = itemImage.get()) image->sprite = talentIcon(talent.id);
    const int lv = getTalentLv(talent.id);
    // A price list shorter than lvmax also counts as the top, which keeps the index below within
    // the list.
    const bool atTop = lv >= talent.lvmax || static_cast<size_t>(lv) >= talent.priceList.size();
    // The current level is the index of the next level's price: level 0 reads entry 0, level 2
    // reads entry 2. At the top the price is blank.
    setText(coinNum, atTop ? std::string() : std::to_string(talent.priceList[static_cast<size_t>(lv)]));
    setShown(disableBuyBtn, atTop);
    // The disabled look covers the buy button; the keys must not reach the one underneath.
    if (engine::Button* b = buyBtn.get()) b->entity().setActive(!atTop);
}

void SelectItemUI::checkCab(int index) {
    checkId = index;
    checkOne();
}

// Redraws levels and details in the existing rows without touching the selection. Both bounds are
// needed: before the list has arrived there may be no rows for the table's talents.
void SelectItemUI::updateTalantBox() {
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    for (size_t p = 0; p < rows->childCount() && p < talents().size(); ++p)
        drawLevels(*rows->child(p), talents()[p].id, talents()[p].lvmax);
    showDetails();
}

// Takes the new level itself, not an increase. A talent not yet in the list is added, so a first
// purchase shows as well.
void SelectItemUI::refreshTalent(int id, int lv) {
    bool found = false;
    for (talentNet& t : talentList) {
        if (t.id == id) {
            t.level = lv;
            found = true;
            break;
        }
    }
    if (!found) talentList.push_back({id, lv});
    updateTalantBox();
}

// Entries stay in the list at level 0, which reads the same as being absent from it; the details
// then offer the first price again.
void SelectItemUI::resetTalent() {
    for (talentNet& t : talentList)
        t.level = 0;
    updateTalantBox();
}

int SelectItemUI::getTalentLv(int id) const {
    for (const talentNet& t : talentList) {
        if (t.id == id) return t.level;
    }
    return 0;
}

// Sends the talent's id, not its row index. The level shown changes only once refreshTalent is
// called.
void SelectItemUI::buyCab() {
    if (checkId < 0 || static_cast<size_t>(checkId) >= talents().size()) return;
    const int id = talents()[static_cast<size_t>(checkId)].id;
    engine::Log::info("SendBuyTalent id =={}", id);
    ctrl_->SendBuyTalent(id);
}

void SelectItemUI::resetCab() {
    // The callback captures nothing of this screen and goes through the MainCtrl instance, so the
    // reset is still sent if the screen was closed meanwhile.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::ResetTalent,
                                         [](AdvertisementType) { MainCtrl::Instance().SendResetTalent(); });
}

void SelectItemUI::Close() {
    entity().destroy();
}

void SelectItemUI::update() {
    // The reset button is the one that leads to an ad, so its entity is the one handed to
    // AdUpdate.
    if (engine::Button* b = resetBtn.get()) UICommonFunc::AdUpdate(&b->entity());
}

}  // namespace game
