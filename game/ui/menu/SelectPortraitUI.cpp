/*
 * Fills a list with one row per portrait in the player's profile and shows the name and state of
 * the selected one. A row press or an arrow leads to ShowPortraitInfo, which replaces curHead,
 * moves the mark and redraws buttons and arrows; the use and unlock buttons hand curHead to
 * MainCtrl. curHead is a copy that is matched to the list again by id, so it outlives a replaced
 * list. OnInit must run first: it finds the parts and sets ctrl_, which use and unLock follow
 * without a check.
 */
#include "game/ui/menu/SelectPortraitUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/frame/GameEntry.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

constexpr engine::Vec3 kPriceShort{1.f, 0.3f, 0.25f};
constexpr engine::Vec3 kPriceCovered{1.f, 1.f, 1.f};

// Portrait 3 gives "Sprite2D/HeadImage_Spr/3" when owned and "Sprite2D/HeadImage_Spr/3-1" when
// not.
std::string portraitPicture(const HeadImageData& head) {
    return "Sprite2D/HeadImage_Spr/" + std::to_string(head.id) + (head.isGet ? "" : "-1");
}

// Gives 0 while there is no profile.
int portraitInUse() {
    return GameEntry::PlayerData ? GameEntry::PlayerData->headImageId : 0;
}

}  // namespace

void SelectPortraitUI::OnInit(MainCtrl& mainCtrl) {
    ctrl_ = &mainCtrl;
    engine::Entity& root = entity();
    selectPortrait = entityOf(root, "selectPortrait");
    itemParent = entityOf(root, "selectPortrait/Bg/portraitList/Viewport/Content");
    portraitName = partOf<engine::Text>(root, "selectPortrait/headName");
    useBtn = entityOf(root, "selectPortrait/use");
    inUseBtn = entityOf(root, "selectPortrait/inUse");
    unLockBtn = entityOf(root, "selectPortrait/unLock");
    unLockDisableBtn = entityOf(root, "selectPortrait/unLockDisable");
    coin = entityOf(root, "selectPortrait/coin");
    coinNum = partOf<engine::Text>(root, "selectPortrait/coin/coinNum");
    leftArrow = partOf<engine::Button>(root, "selectPortrait/Bg/leftArrow");
    rightArrow = partOf<engine::Button>(root, "selectPortrait/Bg/rightArrow");
    if (!itemParent.alive() || !useBtn.alive() || !unLockBtn.alive() || !leftArrow || !rightArrow)
        engine::Log::error("SelectPortraitUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "selectPortrait/use"), *this, &SelectPortraitUI::use);
    bindButton(partOf<engine::Button>(root, "selectPortrait/unLock"), *this, &SelectPortraitUI::unLock);
    bindButton(partOf<engine::Button>(root, "mask"), *this, &SelectPortraitUI::CloseSelectPortrait);
    bindButton(leftArrow, *this, &SelectPortraitUI::LeftArrow);
    bindButton(rightArrow, *this, &SelectPortraitUI::RightArrow);
    // Hidden until ShowSelectPortrait has a list to draw; with nothing selected yet, both arrows
    // are off too.
    setShown(selectPortrait, false);
    hideState();
    SetArrowState();
}

const std::vector<HeadImageData>& SelectPortraitUI::portraits() const {
    // Static, so that the reference returned without a profile stays valid after the call.
    static const std::vector<HeadImageData> none;
    return GameEntry::PlayerData ? GameEntry::PlayerData->headList : none;
}

// May be called again after the profile changed: rows are reused by position, and the selection is
// kept while its id is still listed. An empty list returns before the panel is shown.
void SelectPortraitUI::ShowSelectPortrait() {
    const std::vector<HeadImageData>& list = portraits();
    engine::Entity* rows = itemParent.get();
    if (list.empty() || rows == nullptr) return;
    setShown(selectPortrait, true);
    for (size_t i = 0; i < list.size(); ++i) {
        const HeadImageData& head = list[i];
        engine::Entity* row = menuRowAt(*rows, i, kRow);
        if (row == nullptr) return;
        showPicture(row->getComponent<engine::Image>(), portraitPicture(head));
        // markRow looks rows up by this name, so it has to be set before ShowPortraitInfo is
        // called further down.
        row->setName(std::to_string(head.id));
        // A reused row may still carry the mark from the last drawing; ShowPortraitInfo sets it
        // again on the selected row.
        if (engine::Entity* mark = row->child(0)) mark->setActive(false);
        if (auto* press = row->getComponent<engine::Button>()) {
            // Without this, a reused row would also run the listeners added by earlier calls.
            press->removeAllListeners();
            // Keeps a position instead of a reference to the portrait, because the list may be
            // replaced before the press; the position is therefore checked against the list of
            // that moment.
            press->addListener([self = engine::handleOf(*this), at = i] {
                SelectPortraitUI* ui = self.get();
                if (ui != nullptr && at < ui->portraits().size()) ui->ShowPortraitInfo(ui->portraits()[at]);
            });
        }
        // On the first drawing the portrait in use becomes the selection; a selection already made
        // is left alone.
        if (!curHead && head.id == portraitInUse()) ShowPortraitInfo(head);
    }
    // A shorter list than the last one: its extra rows go.
    for (size_t i = list.size(); i < rows->childCount(); ++i)
        rows->child(i)->setActive(false);
    if (!curHead) return;
    // Redrawn from the list as it now stands (a purchase or a use changed it).
    if (const std::optional<size_t> at = selectedIndex()) {
        ShowPortraitInfo(list[*at]);
    } else {
        curHead.reset();
        hideState();
        SetArrowState();
    }
}

void SelectPortraitUI::markRow(int id, bool shown) {
    engine::Entity* rows = itemParent.get();
    engine::Entity* row = rows != nullptr ? rows->find(std::to_string(id)) : nullptr;
    if (row != nullptr && row->child(0) != nullptr) row->child(0)->setActive(shown);
}

void SelectPortraitUI::ShowPortraitInfo(const HeadImageData& head) {
    // Done before curHead is overwritten, since the old id is the key to the row that loses its
    // mark.
    if (curHead) markRow(curHead->id, false);
    curHead = head;
    if (auto it = PlayerData::idName.find(head.id); it != PlayerData::idName.end())
        setText(portraitName, it->second);
    markRow(head.id, true);
    SetPortraitState(head.id == portraitInUse(), head.isGet, head.price);
    SetArrowState();
}

void SelectPortraitUI::hideState() {
    for (const engine::EntityRef* part : {&inUseBtn, &useBtn, &unLockBtn, &unLockDisableBtn, &coin})
        setShown(*part, false);
}

// In use is tested before owned, so the portrait in use never offers the use button. For one not
// owned at price 50, 50 gold shows the unlock button and 49 the greyed one, with the price in
// kPriceShort.
void SelectPortraitUI::SetPortraitState(bool isUse, bool isGet, int price) {
    hideState();
    if (isUse) {
        setShown(inUseBtn, true);
        return;
    }
    if (isGet) {
        setShown(useBtn, true);
        return;
    }
    setShown(coin, true);
    setText(coinNum, std::to_string(price));
    const int gold = GameEntry::PlayerData ? GameEntry::PlayerData->money : 0;
    const bool short_ = gold < price;
    setShown(short_ ? unLockDisableBtn : unLockBtn, true);
    if (engine::Text* text = coinNum.get()) text->color = short_ ? kPriceShort : kPriceCovered;
}

std::optional<size_t> SelectPortraitUI::selectedIndex() const {
    if (!curHead) return std::nullopt;
    const std::vector<HeadImageData>& list = portraits();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == curHead->id) return i;
    }
    return std::nullopt;
}

void SelectPortraitUI::SetArrowState() {
    const std::optional<size_t> at = selectedIndex();
    const size_t count = portraits().size();
    // Of three portraits, position 0 enables only the right arrow, 1 both, 2 only the left;
    // without a selection both are off.
    if (engine::Button* b = leftArrow.get()) b->interactable = at && *at > 0;
    if (engine::Button* b = rightArrow.get()) b->interactable = at && *at + 1 < count;
}

void SelectPortraitUI::LeftArrow() {
    // The position is unsigned: 0 must be ruled out before subtracting, or it would wrap to a huge
    // index.
    if (const std::optional<size_t> at = selectedIndex(); at && *at > 0)
        ShowPortraitInfo(portraits()[*at - 1]);
}

void SelectPortraitUI::RightArrow() {
    if (const std::optional<size_t> at = selectedIndex(); at && *at + 1 < portraits().size())
        ShowPortraitInfo(portraits()[*at + 1]);
}

void SelectPortraitUI::CloseSelectPortrait() {
    curHead.reset();
    entity().destroy();
}

void SelectPortraitUI::use() {
    if (curHead) ctrl_->UsePortrait(*curHead);
}

void SelectPortraitUI::unLock() {
    if (curHead) ctrl_->BuyPortrait(*curHead);
}

}  // namespace game
