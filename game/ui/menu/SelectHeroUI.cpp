/*
 * Lists the heroes of the table and keeps one of them selected in curHero, on which the starting,
 * buying and trying actions work. OnInit binds the widgets and stores the controller, so it comes
 * before everything else; ShowHero then builds the rows and passes a hero to ShowHeroInfo, as a
 * press on a row does later. Ownership is read from the player's role records, and
 * SetPortraitState turns it into the set of visible buttons. Choices and purchases leave through
 * MainCtrl, and setUpdateHeroState brings a changed record back into the row and the panel.
 */
#include "game/ui/menu/SelectHeroUI.h"

#include <array>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UICommonFunc.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MenuRows.h"

namespace game {
namespace {

constexpr engine::Vec3 kPriceShort{1.f, 0.3f, 0.25f};
constexpr engine::Vec3 kPriceCovered{1.f, 1.f, 1.f};

// The picture of a hero not owned has "-1" after its id: hero 3 uses "3" when owned and "3-1"
// otherwise.
std::string headPicture(int heroId, bool owned) {
    return "Sprite2D/HeadImage_Spr/" + std::to_string(heroId) + (owned ? "" : "-1");
}

// The role record the server sent for the hero, found by id.
const HeroNetData* roleOf(int heroId) {
    // Null while there is no player data; the callers treat a null record as neither owned nor
    // open.
    return GameEntry::PlayerData ? GameEntry::PlayerData->GetHeroData(heroId) : nullptr;
}

}  // namespace

void SelectHeroUI::OnInit(MainCtrl& mainCtrl) {
    ctrl_ = &mainCtrl;
    engine::Entity& root = entity();
    content = entityOf(root, "selectHero/heroList/Viewport/Content");
    selectDesc = partOf<engine::Text>(root, "selectHero/desc");
    startBtn = entityOf(root, "selectHero/use");
    unLockBtn = entityOf(root, "selectHero/unLock");
    unLockDisableBtn = entityOf(root, "selectHero/unLockDisable");
    coin = entityOf(root, "selectHero/coin");
    coinNum = partOf<engine::Text>(root, "selectHero/coin/coinNum");
    adBtn = entityOf(root, "selectHero/ad");
    skillLevels = entityOf(root, "skillPanel/levels");
    skillName = partOf<engine::Text>(root, "skillPanel/title");
    weaponIcon = partOf<engine::Image>(root, "weaponFrame/weapon");
    heroIcon = partOf<engine::Image>(root, "heroIcon");
    skillDesc = partOf<engine::Text>(root, "infoPanel/desc");
    if (!content.alive() || !startBtn.alive() || !unLockBtn.alive() || !adBtn.alive())
        engine::Log::error("SelectHeroUI 模板缺少部件");
    bindButton(partOf<engine::Button>(root, "selectHero/use"), *this, &SelectHeroUI::Confirm);
    bindButton(partOf<engine::Button>(root, "selectHero/ad"), *this, &SelectHeroUI::ShowAd);
    bindButton(partOf<engine::Button>(root, "selectHero/unLock"), *this, &SelectHeroUI::buyCab);
    bindButton(partOf<engine::Button>(root, "mask"), *this, &SelectHeroUI::Close);
    // SetPortraitState shows the ad button for a hero not owned, so it is hidden again afterwards:
    // with no hero selected yet, nothing is offered.
    SetPortraitState(false, false, 0);
    setShown(adBtn, false);
}

void SelectHeroUI::SetRowLook(engine::Entity& row, int heroId, const HeroNetData* role) {
    const bool owned = role != nullptr && role->isBuy;
    const bool open = role != nullptr && role->isOpen;
    if (auto* image = row.getComponent<engine::Image>()) image->sprite = headPicture(heroId, owned);
    // Ownership outweighs the open flag: a hero already bought shows no lock even when its record
    // is not open.
    showAt(row, "lockSpr", !open && !owned);
}

void SelectHeroUI::ShowHero() {
    const std::vector<HeroClass>& heroes = DbManager::Instance().heroDB;
    engine::Entity* list = content.get();
    if (heroes.empty() || list == nullptr) return;
    for (size_t i = 0; i < heroes.size(); ++i) {
        const HeroClass& hero = heroes[i];
        engine::Entity* row = menuRowAt(*list, i, kRow);
        if (row == nullptr) return;
        // The id as row name is the key by which ShowHeroInfo and setUpdateHeroState find the row
        // again.
        row->setName(std::to_string(hero.id));
        SetRowLook(*row, hero.id, roleOf(hero.id));
        if (engine::Entity* mark = row->child(0)) mark->setActive(false);
        if (auto* press = row->getComponent<engine::Button>()) {
            // Rows are reused on a redraw, so the old listener must go first or one press would
            // run several.
            press->removeAllListeners();
            // The hero is captured by value and the screen by handle, so the listener depends
            // neither on the loop's reference nor on the screen still existing.
            press->addListener([self = engine::handleOf(*this), hero] {
                if (SelectHeroUI* ui = self.get()) ui->ShowHeroInfo(hero);
            });
        }
    }
    if (!curHero) {
        ShowHeroInfo(heroes.front());
    } else {
        ShowHeroInfo(*curHero);  // the redraw hid every mark
    }
}

// Moves the selection to the hero and redraws the details. ShowHero may pass curHero's own value,
// which simply marks the same row again.
void SelectHeroUI::ShowHeroInfo(const HeroClass& hero) {
    engine::Entity* list = content.get();
    if (list != nullptr && curHero) {
        // The old mark is cleared before curHero changes, since its id is the only record of which
        // row carries it. The mark is the row's first child.
        if (engine::Entity* row = list->find(std::to_string(curHero->id)); row && row->child(0))
            row->child(0)->setActive(false);
    }
    curHero = hero;
    if (list != nullptr) {
        if (engine::Entity* row = list->find(std::to_string(hero.id)); row && row->child(0))
            row->child(0)->setActive(true);
    }
    if (const SkillClass* skill = DbManager::Instance().getSkillDataById(hero.skill)) {
        setText(skillName, skill->name);
        const std::array<const std::string*, 4> levels{&skill->lv1, &skill->lv2, &skill->lv3, &skill->lv4};
        if (engine::Entity* texts = skillLevels.get()) {
            for (size_t k = 0; k < levels.size(); ++k) {
                engine::Entity* line = texts->child(k);
                auto* text = line != nullptr ? line->getComponent<engine::Text>() : nullptr;
                if (text == nullptr) continue;
                // An empty level text still overwrites the line, so nothing of the previously
                // selected hero's skill stays behind. Index 1 with text gives "lv2:" followed by
                // it.
                text->text =
                    levels[k]->empty() ? std::string() : "lv" + std::to_string(k + 1) + ":" + *levels[k];
            }
        }
    }
    const HeroNetData* role = roleOf(hero.id);
    SetPortraitState(role != nullptr && role->isBuy, role != nullptr && role->isOpen, hero.money);
    setText(selectDesc, "是否使用" + hero.name + "开始游戏");
    setText(skillDesc, hero.different);
    const std::string weapon = "Sprite2D/Ability_Spr/smallSpr/ability" + std::to_string(hero.wisp);
    // The file is looked up with its extension, while the sprite is set by the path without it;
    // the icon changes only if the file is found.
    if (engine::Image* image = weaponIcon.get();
        image != nullptr && engine::Resources::locate(weapon + ".png"))
        image->sprite = weapon;
    if (engine::Image* image = heroIcon.get()) image->sprite = "Sprite2D/Hero_Spr/" + std::to_string(hero.id);
}

// Starts from everything hidden and shows what applies: owned gives the start button alone, closed
// gives the ad button alone, and open but not owned gives the ad button, the price and one of the
// two unlock buttons.
void SelectHeroUI::SetPortraitState(bool isBuy, bool isOpen, int price) {
    for (const engine::EntityRef* part : {&startBtn, &unLockBtn, &unLockDisableBtn, &coin, &adBtn})
        setShown(*part, false);
    if (isBuy) {
        setShown(startBtn, true);
        return;
    }
    setShown(adBtn, true);
    if (!isOpen) return;
    setShown(coin, true);
    setText(coinNum, std::to_string(price));
    const int gold = GameEntry::PlayerData ? GameEntry::PlayerData->money : 0;
    // Gold equal to the price is enough: at a price of 500, 500 gold shows the unlock button,
    // while 499 shows the disabled one with the price in red. Missing player data counts as 0
    // gold.
    const bool short_ = gold < price;
    setShown(short_ ? unLockDisableBtn : unLockBtn, true);
    if (engine::Text* text = coinNum.get()) text->color = short_ ? kPriceShort : kPriceCovered;
}

// Draws from the record passed in, without looking it up again. The row is updated whichever hero
// is selected, the purchase area only when the record belongs to the selected one.
void SelectHeroUI::setUpdateHeroState(const HeroNetData& roleData) {
    if (engine::Entity* list = content.get()) {
        if (engine::Entity* row = list->find(std::to_string(roleData.id)))
            SetRowLook(*row, roleData.id, &roleData);
    }
    if (curHero && curHero->id == roleData.id) SetPortraitState(roleData.isBuy, roleData.isOpen, 0);
}

// Shared by the start button and the ad callback. Ownership is not tested here, which is what lets
// an ad open a hero that was not bought.
void SelectHeroUI::Confirm() {
    if (!curHero) return;
    const int id = curHero->id;
    entity().destroy();
    ctrl_->SelectHeroConfirm(id);
}

// Only sends the request; the row and buttons stay as they are until setUpdateHeroState is called.
void SelectHeroUI::buyCab() {
    if (curHero) ctrl_->SendBuyHero(curHero->id);
}

void SelectHeroUI::ShowAd() {
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::TryRole,
                                         [self = engine::handleOf(*this)](AdvertisementType) {
                                             // The screen may have been closed by the time the ad
                                             // calls back; the handle then yields null and nothing
                                             // starts.
                                             if (SelectHeroUI* ui = self.get(); ui != nullptr && ui->curHero)
                                                 ui->Confirm();
                                         });
}

void SelectHeroUI::Close() {
    entity().destroy();
}

void SelectHeroUI::update() {
    if (engine::Entity* ad = adBtn.get()) UICommonFunc::AdUpdate(ad);
}

}  // namespace game
