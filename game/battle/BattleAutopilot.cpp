/*
 * Plays a battle without a person: pollInput takes offers, can decline a revive and can steer in a
 * circle, while lateFrame counts frames and tracks the peak of living monsters. Both do nothing
 * until the hero's battle has started, and pollInput also stops once the game over panel is open.
 * State is looked up afresh through the singletons on each call.
 */
#include "game/battle/BattleAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/VirtualJoystick.h"
#include "game/battle/gameManager.h"
#include "game/ui/battle/BattleUI.h"

namespace game {
namespace {

bool isOpen(engine::EntityRef panel) {
    const engine::Entity* e = panel.get();
    return e != nullptr && e->activeSelf();
}

}  // namespace

bool BattleAutopilot::battleRunning() {
    const gameManager* gm = gameManager::Instance;
    const Player* hero = gm != nullptr ? gm->playerLogic() : nullptr;
    return hero != nullptr && hero->isBattleStart;
}

bool BattleAutopilot::battleOver() {
    const gameManager* gm = gameManager::Instance;
    // A missing controller or screen counts as not over.
    const BattleUI* ui = gm != nullptr ? gm->battleUILogic() : nullptr;
    return ui != nullptr && isOpen(ui->gameOverPanel);
}

int BattleAutopilot::aliveMonsters() {
    const ObjectPool* pool = ObjectPool::Instance;
    if (pool == nullptr) return 0;
    int alive = 0;
    // Pools keep inactive monsters for reuse, so the list sizes would count too many; only active
    // entities are counted.
    for (const auto& [id, list] : pool->monsterPool)
        alive += static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const engine::Entity* e) { return e->activeSelf(); }));
    return alive;
}

BattleAutopilot::~BattleAutopilot() {
    // The axes are static and outlive this object, so the last direction would otherwise stay
    // held.
    if (steer) VirtualJoystick::keyboardAxes = {};
}

void BattleAutopilot::pollInput() {
    if (!battleRunning() || battleOver()) return;
    engine::World& world = engine::World::current();
    // A negative value marks a start not yet seen, so only the first poll of a running battle sets
    // it.
    if (startedAt < 0.0) startedAt = world.time.realtimeSinceStartup;
    // battleRunning has already found a hero through Instance, so it is not null here.
    BattleUI* ui = gameManager::Instance->battleUILogic();
    if (ui != nullptr && isOpen(ui->rewardPanel)) {
        // What the choice panel does on a pick: hide itself, resume, then apply the entry.
        ui->rewardPanel.get()->setActive(false);
        world.time.timeScale = 1.f;
        AbilityManager::Instance().switchAbility(0);
    }
    if (declineRevive && ui != nullptr && isOpen(ui->revivePanel)) ui->CancleBtn();
    if (steer) {
        // The angle makes one full turn per kCircleSeconds; a quarter of the way through, the axes
        // are about (0, 1).
        const float a = static_cast<float>(world.time.time) * 2.f * engine::kPi / kCircleSeconds;
        VirtualJoystick::keyboardAxes = {std::cos(a), std::sin(a)};
    }
}

void BattleAutopilot::lateFrame() {
    if (!battleRunning()) return;
    ++frames;
    peakAlive = std::max(peakAlive, aliveMonsters());
}

}  // namespace game
