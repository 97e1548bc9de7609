/*
 * Shows the battle's running values in the top bar. awake resolves the child parts into handles
 * once, and the setters then write whatever the caller passes, while destroyEnemyCount and
 * updateAbilityPanel fetch their values themselves from gameManager and AbilityManager. A part
 * that was not found leaves an empty handle, and writing to it does nothing, so the other parts
 * keep working.
 */
#include "game/ui/battle/upPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Entity.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/gameManager.h"
#include "game/ui/battle/BattleUI.h"

namespace game {

namespace {

// Yields an empty handle both when the child is missing and when it lacks the component, so
// callers need only one check.
template <typename T>
engine::Handle<T> part(engine::Entity& root, std::string_view path) {
    engine::Entity* e = root.find(path);
    T* c = e ? e->getComponent<T>() : nullptr;
    return c ? engine::handleOf(*c) : engine::Handle<T>{};
}

void setText(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->text = std::move(value);
}

// Shows the owned ids' icons in the first slots, in the map's order, and hides the rest.
template <typename Slots, typename Owned>
void showIcons(Slots& slots, const Owned& owned, std::string_view spritePrefix) {
    // Hiding all slots first clears icons left over from a longer list before the owned ones are
    // shown again.
    for (auto& slot : slots) {
        if (engine::Image* image = slot.get()) image->entity().setActive(false);
    }
    size_t i = 0;
    for (const auto& [id, level] : owned) {
        // Entries beyond the number of slots are not drawn: with four slots, a fifth owned id ends
        // the loop.
        if (i >= slots.size()) break;
        // The index moves on even if the slot has no image, so that entry is skipped and later
        // icons keep their positions.
        if (engine::Image* image = slots[i++].get()) {
            image->sprite = std::string(spritePrefix) + std::to_string(id);
            image->entity().setActive(true);
        }
    }
}

}  // namespace

void upPanel::awake() {
    engine::Entity& root = entity();
    lvText = part<engine::Text>(root, "lvText");
    goldText = part<engine::Text>(root, "goldText");
    skillText = part<engine::Text>(root, "skillText");
    DestroyEnemyCount = part<engine::Text>(root, "DestroyEnemyCount");
    soulBar = part<engine::Image>(root, "soulBar");
    for (int i = 0; i < kSlots; ++i) {
        abilityImage[i] = part<engine::Image>(root, "abilityImage/" + std::to_string(i));
        passiveImage[i] = part<engine::Image>(root, "passiveImage/" + std::to_string(i));
    }
    setBtn = part<engine::Button>(root, "setBtn");
    if (engine::Button* button = setBtn.get()) button->addListener([this] { setCab(); });
}

// The bar is a fraction from 0 to 1: 30 of 120 experience fills 0.25, and 150 of 120 is held at 1.
// A maxExp of 0 or less gives an empty bar instead of a division by zero.
void upPanel::setLvText(float curExp, float maxExp, int Lv) {
    setText(lvText, "等级 : " + std::to_string(Lv));
    if (engine::Image* bar = soulBar.get())
        bar->fillAmount = maxExp > 0.f ? std::clamp(curExp / maxExp, 0.f, 1.f) : 0.f;
}

void upPanel::setGoldText(int curNum) {
    setText(goldText, std::to_string(curNum));
}

void upPanel::setSkillText(int curNum) {
    setText(skillText, std::to_string(curNum));
}

// Takes no argument: callers must have updated destroyEnemyCnt first, and without a battle the old
// text stays.
void upPanel::destroyEnemyCount() {
    if (gameManager::Instance)
        setText(DestroyEnemyCount, std::to_string(gameManager::Instance->destroyEnemyCnt));
}

void upPanel::updateAbilityPanel() {
    const AbilityManager& model = AbilityManager::Instance();
    // The two prefixes differ only in their ending, so weapon id 3 loads "ability3" and passive id
    // 3 loads "abilities3".
    showIcons(abilityImage, model.abilityDic, "Sprite2D/Ability_Spr/smallSpr/ability");
    showIcons(passiveImage, model.passiveDic, "Sprite2D/Ability_Spr/smallSpr/abilities");
}

// Relies on this bar being a direct child of the entity that holds BattleUI; under any other
// parent the press does nothing.
void upPanel::setCab() {
    engine::Entity* parent = entity().parent();
    if (auto* screen = parent ? parent->getComponent<BattleUI>() : nullptr) screen->showPause();
}

}  // namespace game
