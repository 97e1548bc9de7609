/*
 * Fills the achievement screen in two steps. OnInit finds the parts and asks MainCtrl for the
 * list; ShowAchList then builds one row per entry of achDB and marks those reached. Pressing a row
 * goes through checkCab, which stores the row's index in checkId, and checkOneAch redraws the
 * selection, reward text and picture from it. The index is the position in achDB, not the
 * achievement's id.
 */
#include "game/ui/menu/AchievementUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/frame/GameEntry.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

std::string achievementPicture(const AchClass& ach) {
    return "Sprite2D/achImage_Spr/" + ach.pic;
}

}  // namespace

void AchievementUI::OnInit(MainCtrl& mainCtrl) {
    engine::Entity& root = entity();
    content = entityOf(root, "achievement/list/Viewport/Content");
    image = partOf<engine::Image>(root, "use/Image");
    descText = partOf<engine::Text>(root, "desc");
    if (!content.alive() || !image || !descText) engine::Log::error("AchievementUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &AchievementUI::Close);
    showPicture(image.get(), std::string());  // nothing to show before the reply
    // Asked for last, so the parts are already in place when the list is shown.
    mainCtrl.GetAchList();
}

void AchievementUI::ShowAchList() {
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    const std::vector<AchClass>& achievements = DbManager::Instance().achDB;
    for (size_t i = 0; i < achievements.size(); ++i) {
        const AchClass& ach = achievements[i];
        engine::Entity* row = menuRowAt(*rows, i, kRow);
        if (row == nullptr) return;
        row->setName(std::to_string(ach.id));
        setTextAt(*row, "desc", ach.looc);
        showPictureAt(*row, "image", achievementPicture(ach));
        // Without PlayerData every row shows as not reached.
        showAt(*row, "state/reach", GameEntry::PlayerData && GameEntry::PlayerData->isFinishAch(ach.id));
        if (auto* press = row->getComponent<engine::Button>()) {
            // A row kept from an earlier fill would otherwise hold its old listener as well and
            // run the selection twice per press.
            press->removeAllListeners();
            // The lambda holds a handle and a copy of the index, so a press after the screen is
            // destroyed finds no panel and does nothing.
            press->addListener([self = engine::handleOf(*this), index = static_cast<int>(i)] {
                if (AchievementUI* ui = self.get()) ui->checkCab(index);
            });
        }
    }
    // checkId starts at 0, so the first fill selects the first achievement; a later fill keeps the
    // player's selection.
    checkOneAch();
}

void AchievementUI::checkCab(int index) {
    checkId = index;
    checkOneAch();
}

void AchievementUI::checkOneAch() {
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    // Matches by child position, so row i must be child i of the content. Every row is visited,
    // which also clears the previous mark.
    for (size_t p = 0; p < rows->childCount(); ++p)
        showAt(*rows->child(p), "selectState", static_cast<int>(p) == checkId);
    const std::vector<AchClass>& achievements = DbManager::Instance().achDB;
    // With an empty table or an index out of range, the reward text and picture stay as they were.
    if (checkId < 0 || static_cast<size_t>(checkId) >= achievements.size()) return;
    const AchClass& ach = achievements[static_cast<size_t>(checkId)];
    setText(descText, ach.gift);
    showPicture(image.get(), achievementPicture(ach));
}

void AchievementUI::Close() {
    entity().destroy();
}

}  // namespace game
