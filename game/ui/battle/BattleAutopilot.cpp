#include "game/ui/battle/BattleAutopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleStateHash.h"
#include "game/battle/BuffManager.h"
#include "game/battle/GenerateMap.h"
#include "game/battle/GroundEdges.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/VirtualJoystick.h"
#include "game/battle/gameManager.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/skills/SpecialServices.h"
#include "game/ui/battle/AutopilotSteering.h"
#include "game/ui/battle/BattleUI.h"
#include "game/ui/battle/BossLook.h"
#include "game/ui/battle/OfferChoice.h"
#include "game/ui/battle/StrikeZone.h"
#include "game/ui/battle/rewardPanel.h"

namespace game {
namespace {

// The battle screen with its panels, where the controller shows it.
BattleUI* screenOf(const gameManager* gm) {
    engine::Entity* ui = gm != nullptr ? gm->battleUI.get() : nullptr;
    return ui != nullptr ? ui->getComponent<BattleUI>() : nullptr;
}

void press(engine::Entity* button) {
    if (auto* b = button != nullptr ? button->getComponent<engine::Button>() : nullptr) b->click();
}

// Near a waiting partner (its guards ring it 12 units out) the hero braves the guards; on the way
// there it takes care.
constexpr float kRescueCaution = 0.f;
constexpr float kRescueRing = 16.f;
constexpr float kHurtCaution = 2.f;  // caution added at the last drop of health
constexpr float kLashDistance = 4.5f;
constexpr float kEdgeMargin = 8.f;        // nothing is worth fetching this near the ground's end
constexpr float kHuntHealth = 0.4f;       // below this share of health the hero stops hunting
constexpr float kArenaLapSeconds = 20.f;  // one lap round the middle of the single tile
constexpr float kArenaLapRadius = 25.f;

// Where to stand to lash `prey` (relative to the hero): level with it, a lash's length to its side.
std::optional<engine::Vec2> lashSpotBeside(std::optional<engine::Vec2> prey) {
    if (!prey) return std::nullopt;
    const float side = prey->x > 0.f ? -1.f : 1.f;
    return *prey + engine::Vec2{side * kLashDistance, 0.f};
}

// `goal` (relative to `hero`) unless it lies near the ground's end, where the crowd corners the hero.
std::optional<engine::Vec2> awayFromTheEnd(std::optional<engine::Vec2> goal, engine::Vec2 hero,
                                           const GroundEdges& edges) {
    if (!goal) return goal;
    const engine::Vec2 at = hero + *goal;
    const engine::Vec2 inside = edges.clamp(engine::Vec3(at), {kEdgeMargin, kEdgeMargin}).xy();
    return inside == at ? goal : std::nullopt;
}

constexpr float kFleeDistance = 10.f;  // how far ahead the way out is marked

// `goal` unless it lies towards `from`.
std::optional<engine::Vec2> onTheWayOut(std::optional<engine::Vec2> goal, std::optional<engine::Vec2> from) {
    if (!goal || !from) return goal;
    return goal->x * from->x + goal->y * from->y < 0.f ? goal : std::nullopt;
}

// The level-up panel's slot of entry `k`.
std::string slotPath(int k) {
    return fmt::format("Background/Ability{}", k + 1);
}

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
    const BattleUI* ui = screenOf(gm);
    return ui != nullptr && isOpen(ui->gameOverPanel);
}

double BattleAutopilot::battleSeconds() {
    const gameManager* gm = gameManager::Instance;
    return gm != nullptr && battleRunning() ? gm->gameTime + static_cast<double>(gm->gameTimer) : 0.0;
}

int BattleAutopilot::aliveMonsters() {
    const ObjectPool* pool = ObjectPool::Instance;
    if (pool == nullptr) return 0;
    int alive = 0;
    for (const auto& [id, list] : pool->monsterPool)
        alive += static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const engine::Entity* e) { return e->activeSelf(); }));
    return alive;
}

float BattleAutopilot::heroHealth() {
    const gameManager* gm = gameManager::Instance;
    const Player* hero = gm != nullptr ? gm->playerLogic() : nullptr;
    if (hero == nullptr || hero->maxHp <= 0.f) return 1.f;
    return std::clamp(hero->curHp / hero->maxHp, 0.f, 1.f);
}

bool BattleAutopilot::heroOnGround() {
    const gameManager* gm = gameManager::Instance;
    const engine::Entity* grid = gm != nullptr ? gm->MapGrid.get() : nullptr;
    const auto* ground = grid != nullptr ? grid->getComponent<GenerateMap>() : nullptr;
    const engine::Entity* hero = gm != nullptr ? gm->player.get() : nullptr;
    if (ground == nullptr || hero == nullptr) return true;
    return ground->tileAt(GenerateMap::cellOf(hero->position())) != nullptr;
}

std::optional<engine::Vec2> BattleAutopilot::nearestWaitingPartner() {
    const gameManager* gm = gameManager::Instance;
    const engine::Entity* hero = gm != nullptr ? gm->player.get() : nullptr;
    if (hero == nullptr) return std::nullopt;
    const PartnerManager& partners = PartnerManager::Instance();
    std::optional<engine::Vec2> nearest;
    float best = 0.f;
    for (const auto& [id, ref] : partners.partnerDic) {
        const Partner* partner = partners.partnerOf(id);
        if (partner == nullptr || partner->isFollow || !partner->entity().activeInHierarchy()) continue;
        const engine::Vec3 d = partner->entity().position() - hero->position();
        const engine::Vec2 flat{d.x, d.y};
        const float distance = flat.length();
        if (distance <= 0.f || (nearest && distance >= best)) continue;
        best = distance;
        nearest = flat;
    }
    return nearest;
}

BattleAutopilot::~BattleAutopilot() {
    if (steer) VirtualJoystick::keyboardAxes = {};
}

void BattleAutopilot::pollInput() {
    if (!battleRunning() || battleOver()) return;
    engine::World& world = engine::World::current();
    if (startedAt < 0.0) startedAt = world.time.realtimeSinceStartup;
    BattleUI* ui = screenOf(gameManager::Instance);
    // The panels' own buttons, as a player presses them: the offer's best entry; a box is opened,
    // then closed.
    BattleUI* panels = pressPanels ? ui : nullptr;
    if (panels != nullptr && isOpen(panels->rewardPanel)) {
        engine::Entity& panel = *panels->rewardPanel.get();
        const auto* offer = panel.getComponent<rewardPanel>();
        // Only the slots on show: the fourth stays locked without a video.
        size_t shown = 0;
        while (offer != nullptr && shown < offer->listData.size()) {
            const engine::Entity* slot = panel.find(slotPath(static_cast<int>(shown)));
            if (slot == nullptr || !slot->activeSelf()) break;
            ++shown;
        }
        const int pick = shown > 0 ? chooseOffer(std::span(offer->listData).first(shown), heroHealth()) : 0;
        press(panel.find(slotPath(pick)));
    }
    if (engine::Entity* box = panels != nullptr ? panels->entity().find("treasureBoxPanel") : nullptr;
        box != nullptr && box->activeSelf()) {
        engine::Entity* closed = box->find("boxBg");
        press(box->find(closed != nullptr && closed->activeSelf() ? "boxBg/box" : "boxGoodsBg/Button"));
    }
    // Without a video there is no revive.
    if (declineRevive && ui != nullptr && isOpen(ui->revivePanel)) ui->CancleBtn();
    if (steer) VirtualJoystick::keyboardAxes = steering(world);
}

engine::Vec2 BattleAutopilot::steering(const engine::World& world) {
    const gameManager* gm = gameManager::Instance;
    const engine::Entity* hero = gm != nullptr ? gm->player.get() : nullptr;
    const Player* body = gm != nullptr ? gm->playerLogic() : nullptr;
    if (hero == nullptr || body == nullptr) return {};
    const GroundEdges edges = GroundEdges::of(gm->curMapDB.newg);
    look_.look(hero->position().xy(), &edges);
    hazards_.look(hero->position().xy(), look_.threats(), ObjectPool::Instance, world.time.deltaTime);
    SteeringView view;
    view.threats = hazards_.threats();
    view.walls = look_.walls();
    constexpr float kFar = 1e6f;
    view.roomLow = edges.clamp({hero->position().x - kFar, hero->position().y - kFar, 0.f}, {}).xy() -
                   hero->position().xy();
    view.roomHigh = edges.clamp({hero->position().x + kFar, hero->position().y + kFar, 0.f}, {}).xy() -
                    hero->position().xy();
    view.heroSpeed = body->Speed;
    view.facingRight = body->isRight;
    view.strike = strikeZoneOfOwnedWeapons();
    // The more hurt, the wider the berth.
    const float health = heroHealth();
    view.caution = 1.f + kHurtCaution * (1.f - health);
    const auto seconds = static_cast<float>(world.time.time);
    if (edges.enclosed()) {
        // Where the ground ends all round the hero runs laps round the middle, not into a corner.
        const float a = seconds * 2.f * engine::kPi / kArenaLapSeconds;
        const engine::Vec2 mark = engine::Vec2{std::cos(a), std::sin(a)} * kArenaLapRadius;
        view.wander = mark - hero->position().xy();
    } else {
        const float a = seconds * 2.f * engine::kPi / kCircleSeconds;
        view.wander = {std::cos(a), std::sin(a)};
    }
    // A waiting partner first (it joins and fires for the hero; its guards ring it, so the hero braves
    // them), then a box or a pickup in reach, then the boss once it is out (the battle is won when it
    // falls), then the nearest monster while the hero is well: the weapons only kill what is near.
    // On the single tile the hero laps round the middle, so it can outrun a fast pack; on open ground
    // running off would lose the boss.
    if (edges.enclosed()) pack_.look(hero->position().xy());
    const std::optional<engine::Vec2> pack = edges.enclosed() ? pack_.side() : std::nullopt;
    view.goal = nearestWaitingPartner();
    if (view.goal && view.goal->length() < kRescueRing)
        view.caution = kRescueCaution;
    else if (!view.goal) {
        // A fast pack closing in: away from it before it does, taking only what lies on the way out.
        view.goal = awayFromTheEnd(onTheWayOut(look_.pickup(), pack), hero->position().xy(), edges);
        if (!view.goal && pack) view.goal = *pack * -kFleeDistance;
    }
    if (!view.goal)
        view.goal = BossLook::fightSpot(hero->position().xy(), ObjectPool::Instance, gm->curMapDB.boss);
    if (!view.goal && health >= kHuntHealth)
        view.goal = awayFromTheEnd(lashSpotBeside(look_.prey()), hero->position().xy(), edges);

    const engine::Vec2 way = steerDirection(view);
    // A reversing beam turns the stick round: push the other way, as a player does.
    return BuffManager::Instance().ReverseMove() ? way * -1.f : way;
}

void BattleAutopilot::lateFrame() {
    if (!battleRunning()) return;
    ++frames;
    peakAlive = std::max(peakAlive, aliveMonsters());
    if (!heroOnGround()) ++offGroundFrames;
    const int minute = static_cast<int>(battleSeconds() / 60.0);
    if (memoryByMinute.empty() || memoryByMinute.back().minute < minute)
        memoryByMinute.push_back({minute, engine::residentKiB().value_or(-1),
                                  engine::World::current().entityCount(), aliveMonsters()});
}

nlohmann::ordered_json battleRunReport(const BattleAutopilot& autopilot, double wallSeconds) {
    StatisticsManager& stats = StatisticsManager::Instance();
    if (!BattleAutopilot::battleOver()) {
        stats.copyTotals();
        stats.setAbiEnd();
    }
    nlohmann::ordered_json report = stats.reportJson();
    const MapLevelManager& waves = MapLevelManager::Instance();
    report["spawned"] = waves.spawnedTotal;
    const int reached = gameManager::Instance != nullptr ? (gameManager::Instance->gameTime + 59) / 60 : 0;
    nlohmann::ordered_json perMinute = nlohmann::ordered_json::array();
    for (int minute = 1; minute <= reached && minute < static_cast<int>(waves.spawnedByMinute.size());
         ++minute)
        perMinute.push_back(waves.spawnedByMinute[static_cast<size_t>(minute)]);
    report["spawnedByMinute"] = std::move(perMinute);
    report["damageTaken"] = stats.damageTaken;
    report["otherDamageTaken"] = stats.otherDamageTaken;
    nlohmann::ordered_json byPartner = nlohmann::ordered_json::object();
    for (const auto& [id, hurt] : stats.partnerDamageTaken)
        byPartner[std::to_string(id)] = hurt;
    report["partnerDamageTaken"] = std::move(byPartner);
    nlohmann::ordered_json fired = nlohmann::ordered_json::object();
    for (const auto& [monster, skills] : SpecialServices::Instance().firings)
        for (const auto& [skill, times] : skills)
            fired[std::to_string(monster)][std::to_string(skill)] = times;
    report["specialFired"] = std::move(fired);
    report["peakAlive"] = autopilot.peakAlive;
    report["frames"] = autopilot.frames;
    report["offGroundFrames"] = autopilot.offGroundFrames;
    report["stateHash"] = fmt::format("{:016x}", battleStateHash());
    nlohmann::ordered_json memory = nlohmann::ordered_json::array();
    for (const auto& sample : autopilot.memoryByMinute)
        memory.push_back({{"minute", sample.minute},
                          {"residentKiB", sample.residentKiB},
                          {"entities", sample.entities},
                          {"alive", sample.alive}});
    report["memoryByMinute"] = std::move(memory);
    report["peakResidentKiB"] = engine::peakResidentKiB().value_or(-1);
    report["wallSeconds"] = wallSeconds;
    return report;
}

}  // namespace game
