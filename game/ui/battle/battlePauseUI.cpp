/*
 * Fills the pause panel and stops game time while it is open. showDetail binds the parts if that
 * is still to be done, stops time, shows the panel and copies in the build and the hero's
 * attributes as they are at that moment. Resuming hides the panel and lets time run again; leaving
 * hides it and calls gameOver without touching the time scale.
 */
#include "game/ui/battle/battlePauseUI.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/Bonuses.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"
#include "game/ui/battle/EntrySlot.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/battle/PlainNumber.h"

namespace game {
namespace {

// Slot i of a row shows the i-th owned entry (icon and level) or hides.
template <typename Owned>
void fillRow(engine::Entity* row, const Owned& owned, int type, const char* logName) {
    if (row == nullptr) return;
    // Walks slots and entries side by side: with two entries, slots 0 and 1 are filled and 2 and 3
    // hidden. Entries beyond kSlots are not shown.
    auto it = owned.begin();
    for (int i = 0; i < battlePauseUI::kSlots; ++i) {
        engine::Entity* slot = row->find("Image" + std::to_string(i));
        const bool shown = it != owned.end();
        if (slot != nullptr) {
            slot->setActive(shown);
            if (shown) {
                setSpriteAt(*slot, "Image", entryIcon(it->first, type));
                setTextAt(*slot, "Text", std::to_string(it->second));
            }
        }
        if (logName != nullptr) engine::Log::info("{}{}", logName, i);
        // Moves on even when the slot is missing from the template, so slot i keeps showing the
        // i-th entry.
        if (shown) ++it;
    }
}

}  // namespace

void battlePauseUI::awake() {
    init();
}

void battlePauseUI::init() {
    // Both awake and showDetail come here. Without the flag the second call would add the
    // listeners again and one press would run its action twice.
    if (isInit) return;
    isInit = true;
    engine::Entity& root = entity();
    mask = partOf<engine::Button>(root, "mask");
    musicImage = partOf<engine::Image>(root, "musicImage");
    soundImage = partOf<engine::Image>(root, "soundImage");
    voiceImage = partOf<engine::Image>(root, "voiceImage");
    logoutBtn = partOf<engine::Button>(root, "logoutBtn");
    abiLay = entityOf(root, "abiLay");
    passLay = entityOf(root, "passLay");
    attLay = entityOf(root, "attLay");
    // Only logged: bindButton skips an empty handle, so the rest of the panel still works.
    if (!mask || !logoutBtn) engine::Log::error("battlePauseUI: 模板缺少 mask 或 logoutBtn");
    bindButton(mask, *this, &battlePauseUI::logoutLayCab);
    bindButton(logoutBtn, *this, &battlePauseUI::logoutBattleCab);
    bindButton(partOf<engine::Button>(root, "resumeBtn"), *this, &battlePauseUI::logoutLayCab);
}

void battlePauseUI::showDetail() {
    init();
    engine::World::current().time.timeScale = 0.f;
    entity().setActive(true);
    fillOwned();
    fillAttributes();
}

void battlePauseUI::fillOwned() {
    const AbilityManager& model = AbilityManager::Instance();
    // The number after the entries is the type that entryIcon needs to pick the icon: 1 for
    // weapons, 2 for passives.
    fillRow(abiLay.get(), model.abilityDic, 1, "abiLay Image == ");
    fillRow(passLay.get(), model.passiveDic, 2, nullptr);
}

void battlePauseUI::fillAttributes() {
    engine::Entity* lines = attLay.get();
    if (lines == nullptr) return;
    // Writes to the text below the named line, such as "pass_1/valueText"; a line the template
    // lacks is skipped.
    auto put = [&](const char* line, std::string value) {
        setTextAt(*lines, std::string(line) + "/valueText", std::move(value));
    };
    const gameManager* gm = gameManager::Instance;
    const Player* hero = gm != nullptr ? gm->playerLogic() : nullptr;
    // Without a battle or a hero these four lines keep their text, while the bonuses below are
    // still filled.
    if (hero != nullptr) {
        put("item1", plainNumber(hero->maxHp));
        put("item2", plainNumber(hero->Speed));
        put("item3", plainNumber(hero->heroData.needs));
        put("item4", plainNumber(hero->heroData.having));
    }
    using S = AbilityDataClass;
    // Shares are shown as percentages, 0.05 as "5%"; DEF and restore_HP are plain amounts.
    put("pass_1", plainPercent(allBonuses(&S::experience_speed)));
    put("pass_2", plainPercent(passivesAndTalents(&S::percentage_ATK)));
    put("pass_3", plainNumber(allBonuses(&S::DEF)));
    put("pass_4", plainPercent(passivesAndTalents(&S::CD)));
    put("pass_5", plainPercent(passivesAndTalents(&S::maximum_speed)));
    put("pass_6", plainPercent(passivesAndTalents(&S::maximum_HP)));
    put("pass_7", plainNumber(allBonuses(&S::restore_HP)));
}

void battlePauseUI::logoutLayCab() {
    entity().setActive(false);
    // Sets normal speed outright; the scale from before the pause is not kept.
    engine::World::current().time.timeScale = 1.f;
}

void battlePauseUI::logoutBattleCab() {
    entity().setActive(false);
    if (gameManager* battle = gameManager::Instance) battle->gameOver();
}

}  // namespace game
