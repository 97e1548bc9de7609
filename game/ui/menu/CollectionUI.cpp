/*
 * Shows weapons, passives and pickups as one numbered list. OnInit finds the parts and requests
 * the player's collection; ShowColList stores the three id lists, builds a row per table entry and
 * sets its "empty" mark. The running number links everything: entryAt turns it into a table entry,
 * the row is named after it, and checkCab stores it in checkId for checkOneAch to look up. The
 * order of the groups in entryAt therefore decides the order on screen.
 */
#include "game/ui/menu/CollectionUI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

bool holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One entry of the collection, by its number across the three groups.
struct Entry {
    // Kept with the id because an id is looked up only within its own group's list.
    enum class Group { Weapon, Passive, Pickup } group;
    int id;
    std::string picture;
    std::string name;
    std::string desc;
};

// Subtracts the size of each table it passes. With 10 weapons and 8 passives, number 12 is not a
// weapon, becomes 2 and gives the third passive; number 18 becomes 8, then 0, and gives the first
// pickup. A negative number or one past the last pickup gives nullopt.
std::optional<Entry> entryAt(int number) {
    const DbManager& db = DbManager::Instance();
    // Must come before the cast, which would turn a negative number into a huge index.
    if (number < 0) return std::nullopt;
    auto n = static_cast<size_t>(number);
    if (n < db.abilityDB.size()) {
        const AbilityClass& a = db.abilityDB[n];
        return Entry{Entry::Group::Weapon, a.id,
                     "Sprite2D/Ability_Spr/smallSpr/ability" + std::to_string(a.id), a.name, a.lv1};
    }
    n -= db.abilityDB.size();
    if (n < db.passiveDB.size()) {
        const PassiveClass& p = db.passiveDB[n];
        return Entry{Entry::Group::Passive, p.id,
                     "Sprite2D/Ability_Spr/smallSpr/abilities" + std::to_string(p.id), p.name, p.lv1};
    }
    n -= db.passiveDB.size();
    if (n < db.propDB.size()) {
        const PropClass& p = db.propDB[n];
        return Entry{Entry::Group::Pickup, p.id, "Sprite2D/Prop_Spr/prop" + std::to_string(p.id), p.name,
                     p.introduce};
    }
    return std::nullopt;
}

}  // namespace

void CollectionUI::OnInit(MainCtrl& mainCtrl) {
    engine::Entity& root = entity();
    content = entityOf(root, "list/Viewport/Content");
    nameText = partOf<engine::Text>(root, "name");
    descText = partOf<engine::Text>(root, "desc");
    weaponFrame = entityOf(root, "weaponFrame");
    weaponImage = partOf<engine::Image>(root, "weaponFrame/weapon");
    if (!content.alive() || !nameText || !descText || !weaponFrame.alive())
        engine::Log::error("CollectionUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "mask"), *this, &CollectionUI::Close);
    // The frame stays hidden until checkOneAch finds a collected entry to show.
    setShown(weaponFrame, false);
    mainCtrl.GetColList();
}

void CollectionUI::ShowColList(std::vector<int> abilityIds, std::vector<int> passiveIds,
                               std::vector<int> propIds) {
    // The lists are stored before the rows are built, since the isHad checks below read them.
    abiList = std::move(abilityIds);
    passList = std::move(passiveIds);
    propList = std::move(propIds);
    engine::Entity* rows = content.get();
    if (rows == nullptr) return;
    const DbManager& db = DbManager::Instance();
    // The sum of the same three tables that entryAt walks, so each n below it has an entry.
    const size_t total = db.abilityDB.size() + db.passiveDB.size() + db.propDB.size();
    for (size_t n = 0; n < total; ++n) {
        const std::optional<Entry> entry = entryAt(static_cast<int>(n));
        engine::Entity* row = menuRowAt(*rows, n, kRow);
        if (row == nullptr || !entry) return;
        // checkOneAch finds the row again by this name, so it must be the running number and not
        // the entry's id, which could occur in more than one group.
        row->setName(std::to_string(n));
        showPictureAt(*row, "itemFrame/itemImage", entry->picture);
        const bool had = entry->group == Entry::Group::Weapon    ? isHadAbi(entry->id)
                         : entry->group == Entry::Group::Passive ? isHadPass(entry->id)
                                                                 : isHadProp(entry->id);
        // This mark is also what checkOneAch reads to decide whether the details may be shown.
        showAt(*row, "empty", !had);
        if (auto* press = row->getComponent<engine::Button>()) {
            // Drops the listener of an earlier fill, so that a reused row reacts once per press.
            press->removeAllListeners();
            press->addListener([self = engine::handleOf(*this), number = static_cast<int>(n)] {
                if (CollectionUI* ui = self.get()) ui->checkCab(number);
            });
        }
    }
    // Runs after the marks are set. checkId starts at 0, so the first weapon is selected at first.
    checkOneAch();
}

bool CollectionUI::isHadAbi(int id) const {
    return holds(abiList, id);
}

bool CollectionUI::isHadPass(int id) const {
    return holds(passList, id);
}

bool CollectionUI::isHadProp(int id) const {
    return holds(propList, id);
}

void CollectionUI::checkCab(int index) {
    checkId = index;
    checkOneAch();
}

void CollectionUI::checkOneAch() {
    engine::Entity* rows = content.get();
    engine::Entity* row = rows != nullptr ? rows->find(std::to_string(checkId)) : nullptr;
    const std::optional<Entry> entry = entryAt(checkId);
    // If the rows are not built yet or the number has no entry, the details stay unchanged.
    if (row == nullptr || !entry) return;
    engine::Entity* empty = row->find("empty");
    // Uses the row's mark instead of searching the id lists again. A row without an "empty" child
    // counts as collected.
    if (empty != nullptr && empty->activeSelf()) {
        // An entry not yet collected reveals nothing: both texts are cleared and the frame is
        // hidden, which also removes the details of the entry viewed before.
        setText(nameText, std::string());
        setText(descText, std::string());
        setShown(weaponFrame, false);
        return;
    }
    setText(nameText, entry->name);
    setText(descText, entry->desc);
    setShown(weaponFrame, true);
    showPicture(weaponImage.get(), entry->picture);
}

void CollectionUI::Close() {
    entity().destroy();
}

}  // namespace game
