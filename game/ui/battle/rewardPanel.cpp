/*
 * Runs the level-up choice: updateLay stores an offer and fills the slots, and a press on a slot
 * ends in pick, which passes the slot's index to AbilityManager. Both re-rolls ask AbilityManager
 * for a new draw and count down their own remaining uses. The video buttons do their work in
 * callbacks that hold a handle to the panel, because the panel may be hidden or gone when the
 * video ends.
 */
#include "game/ui/battle/rewardPanel.h"

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UICommonFunc.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/ui/battle/EntrySlot.h"
#include "game/ui/battle/PanelParts.h"

namespace game {
namespace {

// The ad buttons take no press while the video cool-down runs: the server would refuse the video.
void coolDown(const engine::Handle<engine::Button>& button) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    UICommonFunc::AdUpdate(&b->entity());
    // Without a GameEntry there is no cool-down to ask about, so the button stays pressable.
    b->interactable = GameEntry::Instance == nullptr || GameEntry::Instance->GetAdTime() <= 0;
}

}  // namespace

void rewardPanel::awake() {
    init();
}

// The flag lets whichever of awake and updateLay comes first do the look-ups and the binding; the
// later call returns at once.
void rewardPanel::init() {
    if (isInit_) return;
    isInit_ = true;
    engine::Entity& root = entity();
    adBtn = partOf<engine::Button>(root, "adResetBtn");
    resetBtn = partOf<engine::Button>(root, "resetBtn");
    Ability = partOf<engine::Button>(root, "Background/Ability");
    numText = partOf<engine::Text>(root, "resetBtn/numText");
    bindButton(adBtn, *this, &rewardPanel::ShowAd);
    bindButton(resetBtn, *this, &rewardPanel::ShowReset);
    bindButton(Ability, *this, &rewardPanel::addNewOpt);
    // The button handlers take no argument, so each slot gets its own member function, which calls
    // pick with a fixed index from 0 to 3.
    void (rewardPanel::*picks[kSlots])() = {&rewardPanel::rankUp1, &rewardPanel::rankUp2,
                                            &rewardPanel::rankUp3, &rewardPanel::rankUp4};
    for (int k = 0; k < kSlots; ++k) {
        const std::string path = "Background/Ability" + std::to_string(k + 1);
        slots_[static_cast<size_t>(k)] = entityOf(root, path);
        if (!slots_[static_cast<size_t>(k)].alive()) engine::Log::error("rewardPanel: 模板缺少 {}", path);
        bindButton(partOf<engine::Button>(root, path), *this, picks[k]);
    }
    showResetLabel();
}

void rewardPanel::update() {
    coolDown(adBtn);
    coolDown(Ability);
}

void rewardPanel::updateLay(const std::vector<ListItemData>& listData2) {
    init();
    listData = listData2;
    const int count = static_cast<int>(listData.size());
    for (int k = 0; k < kSlots; ++k) {
        engine::Entity* s = slot(k);
        if (s == nullptr) continue;
        // Slots beyond the offer are hidden: with two entries, slots 0 and 1 show and 2 and 3 do
        // not.
        s->setActive(k < count);
        if (k < count) fillEntrySlot(*s, listData[static_cast<size_t>(k)]);
    }
    const bool unlocked = AbilityManager::Instance().isAd;
    if (engine::Button* unlock = Ability.get()) unlock->entity().setActive(!unlocked);
    // This must follow the loop, which shows the last slot for any offer of four. With four
    // entries and isAd false, the loop turns slot 3 on and this line turns it off again.
    if (engine::Entity* fourth = slot(kSlots - 1)) fourth->setActive(unlocked && count >= kSlots);
}

// The panel is hidden and time resumed before the entry is applied, so whatever switchAbility does
// to either of them is not overwritten here. The sortId is the entry's position in the offer, not
// an ability id.
void rewardPanel::pick(int sortId) {
    entity().setActive(false);
    engine::World::current().time.timeScale = 1.f;
    AbilityManager::Instance().switchAbility(sortId);
}

void rewardPanel::showResetLabel() {
    setText(numText, fmt::format("还有{}次", residueNum));
}

// Starting from 2, the first press leaves 1 and updates the label; the second leaves 0 and hides
// the button as well.
void rewardPanel::ShowReset() {
    if (residueNum <= 0) return;
    AbilityManager::Instance().resetAbilityUpLay();
    --residueNum;
    showResetLabel();
    if (residueNum <= 0) {
        if (engine::Button* b = resetBtn.get()) b->entity().setActive(false);
    }
}

void rewardPanel::ShowAd() {
    if (adResidueNum <= 0) return;
    AdvertisementCtrl::Instance().ShowAd(
        AdvertisementType::ResetLevelSelect, [self = engine::handleOf(*this)](AdvertisementType) {
            // Confirmed after a pick: no offer is open to re-draw.
            rewardPanel* panel = self.get();
            if (panel == nullptr || !panel->entity().activeSelf() || panel->adResidueNum <= 0) return;
            AbilityManager::Instance().resetAbilityUpLay();
            // A use is spent here, in the callback, and not at the press, so a video that never
            // reports back costs nothing.
            if (--panel->adResidueNum <= 0) {
                if (engine::Button* b = panel->adBtn.get()) b->entity().setActive(false);
            }
        });
}

void rewardPanel::addNewOpt() {
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::LevelUpSelect,
                                         [self = engine::handleOf(*this)](AdvertisementType) {
                                             // This comes before the panel is checked, so the
                                             // unlock is recorded even if the panel was closed
                                             // during the video.
                                             AbilityManager::Instance().setAdState(true);
                                             rewardPanel* panel = self.get();
                                             if (panel == nullptr || !panel->entity().activeSelf()) return;
                                             // Refills the slots from the same offer, now with the
                                             // new ad state. The copy keeps the argument separate
                                             // from listData, which updateLay assigns to.
                                             panel->updateLay(std::vector<ListItemData>(panel->listData));
                                         });
}

}  // namespace game
