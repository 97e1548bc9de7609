/*
 * Turns a map's table rows into monsters. setCurMapId resets the run totals and starts an
 * asynchronous load that fills mapLevelDic by minute; createMonster, given the battle second,
 * picks the row and passes each entry whose form fires to a spawner. Scheduled spawners limit
 * their amount with capped, put monsters down through place and report to count, which also
 * rechecks the map skill. monsterCountDic belongs to the row in force and is cleared when a new
 * one starts. Formations and endless circles go straight to place, so they raise the run totals
 * but not those counts.
 */
#include "game/battle/MapLevelManager.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpawnForm.h"
#include "game/battle/SpawnPosition.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"
#include "game/skills/MapSkillElement.h"
#include "game/skills/MapSkillShoe.h"
#include "game/tables/DbManager.h"

namespace game {
namespace {

constexpr int kMaxBattleMinutes = 16;

const char* firingLogPrefix(int fom) {
    switch (static_cast<MONSTER_CREATE_TYPE>(fom)) {
        case MONSTER_CREATE_TYPE::ALL_FIRST:
            return "ALL_FIRST curMin == ";
        case MONSTER_CREATE_TYPE::EVERY_FIFTEEN:
            return "15 curMin == ";
        case MONSTER_CREATE_TYPE::EVERY_THIRTY:
            return "30 every curMin == ";
        case MONSTER_CREATE_TYPE::THIRTY_ALL:
            return "30 all curMin == ";
        case MONSTER_CREATE_TYPE::ZERO_CIRCLE:
            return "ZERO_CIRCLE curMin == ";
        default:
            // Forms without a prefix are not logged by createMonster; run packs write their own
            // lines in createRunMonster.
            return nullptr;
    }
}

engine::Random& random() {
    return engine::World::current().random;
}

}  // namespace

void MapLevelManager::setCurMapId(int id) {
    // CheckMapSkill makes a skill only when none is held, so the previous map's must go first.
    mapSkill.reset();
    StatisticsManager::Instance().mapId = id;
    curMapId = id;
    spawnedTotal = 0;
    spawnedByMinute.assign(kMaxBattleMinutes, 0);
    // The load runs as a sequence and may finish after this returns; until then mapLevelDic still
    // holds the rows it had.
    engine::World::current().scheduler().start(loadSequence());
}

engine::Task<> MapLevelManager::loadSequence() {
    co_await initMapLevel();
}

engine::Task<bool> MapLevelManager::initMapLevel() {
    engine::Log::info("initMapLevel ======={}", curMapId);
    const std::string file = mapLevelFile(curMapId);
    DbManager& db = DbManager::Instance();
    std::string text = co_await db.AsyncLoadText(db.getUrl(file));
    engine::Log::info("加载完 initMapLevel.json");
    auto rows = parseTable<MapLevelClass>(text, file);
    if (!rows) {
        // The lookup keeps the rows it held; no map skill is made now.
        engine::Log::error("{}", rows.error().text());
        co_return false;
    }
    mapLevelClass = std::move(rows).value();
    // Rows are keyed by minute, and of two rows with the same tms the later one wins.
    mapLevelDic.clear();
    for (const MapLevelClass& row : mapLevelClass)
        mapLevelDic[row.tms] = row;
    CheckMapSkill();
    co_return true;
}

void MapLevelManager::createMonster(int curTime) {
    // Subtracting 1 first keeps second 60 in minute 1: 59 / 60 + 1 is 1, while second 61 gives 2.
    clockMinute_ = (curTime - 1) / 60 + 1;
    const int s = curTime % 60;
    // Rows change only on the first second of a minute, so that second must not be skipped by the
    // caller. A minute without a row keeps the previous row and its counts.
    if (s == 1) {
        curMin = curTime / 60 + 1;
        if (auto it = mapLevelDic.find(curMin); it != mapLevelDic.end()) {
            curMinData = it->second;
            monsterCountDic.clear();
            isStart = true;
        }
    }
    if (!isStart) return;
    // The three lists run in parallel, and k also travels on as sortId so that the spawners can
    // find the entry's amount again.
    for (size_t k = 0; k < curMinData.fomList.size(); ++k) {
        const int fom = curMinData.fomList[k];
        if (!formFires(fom, s)) continue;
        const int id = curMinData.monsterList[k];
        const int num = formAmount(fom, curMinData.mountList[k]);
        if (const char* prefix = firingLogPrefix(fom)) {
            engine::Log::info("{}{} monsterId == {} num == {}", prefix, curMin, id, num);
        }
        const int sortId = static_cast<int>(k);
        switch (static_cast<MONSTER_CREATE_TYPE>(fom)) {
            case MONSTER_CREATE_TYPE::ZERO_RUN_TEN_RUN:
                createRunMonster(id, num, sortId);
                break;
            case MONSTER_CREATE_TYPE::ZERO_CIRCLE:
                createCirCleMonster(id, num, sortId);
                break;
            default:
                dealCreateMonster(id, num, sortId);
                break;
        }
    }
}

void MapLevelManager::startAt(int second) {
    // Second 60 still belongs to minute 1: the next second, second + 1, to minute second / 60 + 1.
    curMin = second / 60 + 1;
    // upper_bound finds the first row after curMin, and the one before it is the latest already
    // due. With rows 1, 3 and 5, second 200 gives minute 4 and so row 3.
    auto row = mapLevelDic.upper_bound(curMin);
    if (row == mapLevelDic.begin()) return;  // no row up to that minute: it waits for one, as at the start
    curMinData = std::prev(row)->second;
    monsterCountDic.clear();
    isStart = true;
}

int MapLevelManager::capped(int id, int num, int sortId) const {
    const int mount = curMinData.mountList[static_cast<size_t>(sortId)];
    auto it = monsterCountDic.find(id);
    const int spawned = it != monsterCountDic.end() ? it->second : 0;
    // With a mount of 20 and 15 already counted, a request for 10 is cut to 5. Counts are kept by
    // monster id, so entries naming the same monster share them.
    return mount < num + spawned ? mount - spawned : num;
}

void MapLevelManager::count(int id, int num) {
    monsterCountDic[id] += num;
    // The shoe skill depends on the sum just changed, so it is checked after each batch.
    CheckMapSkill();
}

void MapLevelManager::dealCreateMonster(int id, int num, int sortId) {
    num = capped(id, num, sortId);
    // Each monster draws its own position, so the batch is scattered instead of arriving as a
    // group.
    for (int i = 0; i < num; ++i)
        place(id, ranPos(NORMAL_DIS));
    count(id, num);
}

void MapLevelManager::createRunMonster(int id, int num, int sortId) {
    const int mount = curMinData.mountList[static_cast<size_t>(sortId)];
    engine::Log::info("createRunMonster monsterId == {} max == {}", id, mount);
    engine::Log::info(" monsterCountDic[id] =={}", monsterCountDic.contains(id) ? monsterCountDic.at(id) : 0);
    num = capped(id, num, sortId);
    if (num > 0) {
        // One centre is drawn for the whole pack, and each member is shifted from it by a few
        // whole units on both axes.
        const engine::Vec3 centre = ranPos(NORMAL_DIS);
        for (int n = 0; n < num; ++n) {
            const float i = static_cast<float>(random().range(-5, 5));
            const float j = static_cast<float>(random().range(-5, 5));
            // Packs always charge with the charger, whatever the entry names; the entry keys the count.
            if (engine::Entity* monster = place(kRunPackMonster, {centre.x + i, centre.y + j, 0.f})) {
                // A type 1 move does not aim at the centre: the controller takes its direction
                // towards the hero on its first Move.
                startSpecialMove(*monster, centre, 1);
            }
        }
    }
    count(id, num);
}

void MapLevelManager::createCirCleMonster(int id, int num, int sortId) {
    num = capped(id, num, sortId);
    const engine::Vec3 hero = heroPosition();
    // The radius grows with the number, which keeps neighbours about 3.8 units apart along the
    // circle; 20 monsters stand 12 units out. With none, the loop does not run and nothing is
    // divided by zero.
    const float r = 0.6f * static_cast<float>(num);
    for (int i = 1; i <= num; ++i) {
        const float a = 2.f * engine::kPi * static_cast<float>(i) / static_cast<float>(num);
        if (engine::Entity* monster =
                place(id, {hero.x + r * std::cos(a), hero.y + r * std::sin(a), hero.z})) {
            // The circle closes on the point where the hero stood at this moment, not on the hero
            // as it moves.
            startSpecialMove(*monster, hero, 2);
        }
    }
    count(id, num);
}

void MapLevelManager::createCirCleMonsterForever(int id, int num, engine::Vec3 basePos) {
    const float r = 0.6f * static_cast<float>(num);
    for (int i = 1; i <= num; ++i) {
        const float a = 2.f * engine::kPi * static_cast<float>(i) / static_cast<float>(num);
        const engine::Vec3 at{basePos.x + r * std::cos(a), basePos.y + r * std::sin(a), basePos.z};
        // Type 4 repeats its inward and outward phases without end, unlike the ten flips of type
        // 2. No cap applies here.
        if (engine::Entity* monster = place(id, at)) startSpecialMove(*monster, basePos, 4);
    }
}

engine::Vec3 MapLevelManager::ranPos(float dis) {
    // Without a battle manager the ground is taken as open.
    const int newg = gameManager::Instance != nullptr ? gameManager::Instance->curMapDB.newg : 1;
    return spawnPosition(newg, heroPosition(), dis, random());
}

int MapLevelManager::GetMonsterNum() const {
    int sum = 0;
    // This sums what was counted under the current row, not the monsters alive, so kills do not
    // lower it.
    for (const auto& [id, n] : monsterCountDic)
        sum += n;
    return sum;
}

void MapLevelManager::CheckMapSkill() {
    if (!mapSkill) {
        if (curMapId == 5)
            mapSkill = std::make_unique<MapSkillElement>(MapSkillType::element, 30.f, true, 10000.f);
        if (curMapId == 3) mapSkill = std::make_unique<MapSkillShoe>(MapSkillType::shoe, 10.f, false, 500.f);
    }
    // The shoe skill is checked from the 41st counted monster on, with each further batch, until a
    // new row clears the counts.
    if (mapSkill && mapSkill->skillType == MapSkillType::shoe && GetMonsterNum() > 40) mapSkill->CheckPlay();
}

void MapLevelManager::OnUpdate() {
    if (mapSkill) mapSkill->OnUpdate();
}

void MapLevelManager::creatoSS(engine::Vec3 vec, int num, int type) {
    curNum = 0;
    auto& tweens = engine::World::current().tweens();
    // curNum and tweener serve one formation at a time, so an earlier one must stop before a new
    // one starts.
    tweens.kill(tweener);
    // The tweened value is unused; the tween only provides an update call for up to 10 seconds,
    // and each update places one step of the formation. The arguments are captured by value
    // because the updates outlive this call.
    tweener = tweens.value(0.f, 100.f, 10.f, [](float) {})
                  .setEase(engine::Ease::Linear)
                  .onUpdate([this, vec, num, type] { createSSLong(vec, num, type); });
}

void MapLevelManager::createSSLong(engine::Vec3 vec, int num, int type) {
    // Each update moves the next place 3 units along its line, so successive monsters build the
    // line.
    const float d = 3.f * static_cast<float>(curNum);
    switch (type) {
        case 1:
            place(kFormationMonster, {vec.x - 50.f + d, vec.y, vec.z});
            break;
        case 2:
            place(kFormationMonster, {vec.x, vec.y - 50.f + d, vec.z});
            break;
        case 3:
            place(kFormationMonster, {vec.x - 50.f + d, vec.y, vec.z});
            place(kFormationMonster, {vec.x, vec.y + d, vec.z});
            break;
        case 4:
            place(kFormationMonster, {vec.x + d, vec.y, vec.z});
            place(kFormationMonster, {vec.x, vec.y + d, vec.z});
            break;
        case 5:
            place(kFormationMonster, {vec.x - 50.f + d, vec.y, vec.z});
            place(kFormationMonster, {vec.x, vec.y - d, vec.z});
            break;
        case 6:
            place(kFormationMonster, {vec.x + d, vec.y, vec.z});
            place(kFormationMonster, {vec.x, vec.y - d, vec.z});
            break;
        default:
            break;
    }
    // Types 3 to 6 place two monsters per update, one on each arm, so they need half the steps.
    // The check follows the placing, so the step at last is still placed.
    const int last = (type == 1 || type == 2) ? num : num / 2;
    if (curNum >= last) {
        engine::World::current().tweens().kill(tweener);
    } else {
        ++curNum;
    }
}

void MapLevelManager::stopFormation() {
    engine::World::current().tweens().kill(tweener);
}

void MapLevelManager::creatoSpM(engine::Vec3 vec3) {
    engine::Log::info("vec3 == ({}, {}, {})", vec3.x, vec3.y, vec3.z);
    for (int i = 0; i < 40; ++i) {
        if (engine::Entity* monster = place(kFormationMonster, vec3 + ranPosT())) {
            const engine::Vec3 p = monster->position();
            engine::Log::info("obj.transform.position == ({}, {}, {})", p.x, p.y, p.z);
        }
    }
}

engine::Vec3 MapLevelManager::ranPosT() {
    // The distance is fixed at 10 and only the angle is random, so the monsters stand on a circle
    // around the point, not inside it.
    const float a = static_cast<float>(random().range(0, 360)) * engine::kDegToRad;
    const engine::Vec3 offset{10.f * std::cos(a), 10.f * std::sin(a), 0.f};
    engine::Log::info("pos == ({}, {}, {})", offset.x, offset.y, offset.z);
    return offset;
}

engine::Entity* MapLevelManager::place(int id, engine::Vec3 position) {
    ObjectPool* pool = ObjectPool::Instance;
    engine::Entity* monster = pool != nullptr ? pool->GetMonsterObject(id) : nullptr;
    // Callers must accept nullptr; a monster the pool could not give is left out of the run
    // totals.
    if (monster == nullptr) return nullptr;
    if (auto* enemy = monster->getComponent<EnemyController>()) {
        enemy->gm = gameManager::Instance;
        if (gameManager::Instance != nullptr) enemy->player = gameManager::Instance->player;
    }
    monster->setPosition(position);
    // Activation comes after the references and the position, so code that runs on activation
    // already finds the hero and the right place.
    monster->setActive(true);
    ++spawnedTotal;
    const auto minute = static_cast<size_t>(clockMinute_);
    // The vector has 16 slots and slot 0 stays unused, so minutes 1 to 15 are recorded; later
    // monsters count only in spawnedTotal.
    if (minute < spawnedByMinute.size()) ++spawnedByMinute[minute];
    return monster;
}

void MapLevelManager::startSpecialMove(engine::Entity& monster, engine::Vec3 point, int type) {
    if (auto* enemy = monster.getComponent<EnemyController>()) enemy->setSpecailMove(point, type);
}

engine::Vec3 MapLevelManager::heroPosition() const {
    const engine::Entity* hero =
        gameManager::Instance != nullptr ? gameManager::Instance->player.get() : nullptr;
    return hero != nullptr ? hero->position() : engine::Vec3{};
}

}  // namespace game
