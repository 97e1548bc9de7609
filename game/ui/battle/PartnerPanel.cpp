/*
 * Keeps a button for each partner that joins and runs the switch between them. awake stocks hidden
 * buttons and registers the panel with PartnerManager; addNewPartner takes a button from the
 * stock; a press goes through buttonCab, which starts the cool-down and passes the choice on, and
 * update counts it down. A partner's place in partnerList is also its place in timeTextList and
 * the number held in curSortId, so both lists must grow together.
 */
#include "game/ui/battle/PartnerPanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/battle/gameManager.h"
#include "game/skills/PartnerManager.h"

namespace game {

namespace {

void show(engine::Entity& button, std::string_view part, bool visible) {
    if (engine::Entity* e = button.find(part)) e->setActive(visible);
}

}  // namespace

// The buttons are made with the battle screen, when the scene loads, so that a joining partner
// creates nothing in a running battle.
void PartnerPanel::awake() {
    for (int i = 0; i < kPrebuiltButtons; ++i) {
        engine::Entity* button = makeButton();
        if (!button) break;
        spare_.push_back(button->ref());
    }
    PartnerManager::Instance().partnerPanel = this;
}

void PartnerPanel::onDestroy() {
    // Clears the registration only if it is still this panel's, so that a panel registered later
    // stays reachable.
    if (PartnerManager::Instance().partnerPanel == this) PartnerManager::Instance().partnerPanel = nullptr;
}

engine::Entity* PartnerPanel::makeButton() {
    engine::Entity* button = engine::Templates::instantiate(preItem, &entity());
    if (button) button->setActive(false);
    return button;
}

void PartnerPanel::update() {
    if (!isCD) return;
    gameTimer += engine::World::current().time.deltaTime;
    if (gameTimer >= 1.f) {
        // Keeps the part beyond the second: dropping it would stretch the cool-down by up to a frame
        // per second, past the twenty seconds it is meant to last.
        gameTimer -= 1.f;
        updateCDTime();
    }
}

void PartnerPanel::addNewPartner(int id) {
    const int index = static_cast<int>(partnerList.size());
    // The newcomer takes the next index and is the active partner at once, without starting a
    // cool-down.
    curSortId = index;
    engine::Entity* button = nullptr;
    if (!spare_.empty()) {
        button = spare_.front().get();
        spare_.erase(spare_.begin());
    }
    // Reached with an empty stock or when the stocked button no longer exists.
    if (!button) button = makeButton();
    if (!button) {
        engine::Log::error("addNewPartner: 无法创建 {}", preItem);
        return;
    }
    button->setActive(true);
    partnerList.push_back(button->ref());
    engine::Entity* time = button->find("timeText");
    engine::Text* text = time ? time->getComponent<engine::Text>() : nullptr;
    // Without a text an empty handle is stored, which keeps the indices of the two lists equal.
    timeTextList.push_back(text ? engine::handleOf(*text) : engine::Handle<engine::Text>{});
    if (engine::Entity* head = button->find("head")) {
        if (auto* image = head->getComponent<engine::Image>())
            image->sprite = "Sprite2D/PartnerHead_Spr/tx" + std::to_string(id);
    }
    if (auto* press = button->getComponent<engine::Button>()) {
        press->removeAllListeners();
        // The listener carries the joining index, not the partner's id that names the head sprite.
        press->addListener([this, index] { buttonCab(index); });
    }
    refreshUI();
}

void PartnerPanel::buttonCab(int id) {
    engine::Log::info("buttonCab == {}", id);
    const bool skilling = gameManager::Instance && gameManager::Instance->isSkilling;
    // A press does nothing during a cool-down, on the active partner or while isSkilling is set.
    if (isCD || id == curSortId || skilling) return;
    curSortId = id;
    isCD = true;
    refreshUI();
    PartnerManager::Instance().selectPartner(id);
}

void PartnerPanel::refreshUI() {
    for (size_t i = 0; i < partnerList.size(); ++i) {
        engine::Entity* button = partnerList[i].get();
        if (!button) continue;
        const bool active = static_cast<int>(i) == curSortId;
        // The active button shows only its mark; the others show the countdown while isCD is set,
        // else the sign that they can be chosen.
        show(*button, "cdImage", !active && isCD);
        show(*button, "canImage", !active && !isCD);
        show(*button, "selectImage", active);
        show(*button, "timeText", !active && isCD);
    }
}

void PartnerPanel::updateCDTime() {
    cdTime += 1;
    const int left = cd - cdTime;
    // With cd at 20 the first call writes 19, the nineteenth writes 1, and the twentieth ends the
    // cool-down without writing 0.
    if (left <= 0) {
        isCD = false;
        cdTime = 0;
        // Drops the carried fraction, so the next cool-down starts with a full second.
        gameTimer = 0.f;
        refreshUI();
        return;
    }
    for (size_t i = 0; i < timeTextList.size(); ++i) {
        if (static_cast<int>(i) == curSortId) continue;
        if (engine::Text* text = timeTextList[i].get()) text->text = std::to_string(left);
    }
}

}  // namespace game
