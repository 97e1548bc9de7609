/*
 * Sets up a real battle in this program and brings it to repeatable states for timing: a horde of
 * a chosen size, a hero with no weapon or every weapon, a partner, fuller pools. The constructor
 * loads the start scene and the tables, then starts the battle with a reply it builds itself. The
 * methods after that work on the game's global managers, so they need a constructed scene. Between
 * cases the old horde and weapons are cleared first, since clearing last would undo the new
 * grants; pools are padded once a warm-up has grown them.
 */
#include "bench/battle/BattleScene.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/WeaponTable.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/EnemyController.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/net/ApiReplies.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/skills/SkillManager.h"
#include "game/tables/DbManager.h"
#include "game/ui/battle/BattleAutopilot.h"

namespace bench {

namespace {

// Floats near 1e9 are 64 apart, so where the value is held as a float, a loss below 32 rounds away
// and leaves it unchanged.
constexpr float kDurableHealth = 1e9f;
constexpr int kEvolvedKind = 3;  // of a weapon record

// The child of the hero that a guarding weapon lives in; nullptr for pooled weapons and unbuilt guards.
engine::Entity* guardOf(game::Player& hero, const game::WeaponEntry& weapon) {
    return weapon.poolName.empty() ? hero.entity().find(std::string(weapon.className)) : nullptr;
}

}  // namespace

BattleScene::BattleScene(int heroId, int mapId, bool waves) : physics(game::makeBattlePhysics()) {
    engine::Log::setMinLevel(engine::LogLevel::Error);
    engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
    app.addSystem(physics.get());
    game::registerGameComponents();
    game::registerScenes(app.world());
    // Seeded before the scene loads, so that random draws made while loading repeat from run to
    // run as well.
    app.world().random.seed(1);
    app.world().loadSceneNow(game::kStartScene);
    // The tables arrive over several frames, and the id lists below are read from them.
    app.runUntil([] { return game::DbManager::Instance().isLoadEnd; }, 600);

    game::GameEntry::PlayerData->BattleHero = heroId;
    game::GameEntry::PlayerData->BattleMapId = mapId;
    game::gameManager& gm = *game::gameManager::Instance;
    gm.heroId = heroId;
    // The battle starts without asking a server: this reply lists every ability and passive in the
    // tables.
    game::StartBattleReply reply;
    for (const auto& a : game::DbManager::Instance().abilityDB)
        reply.abilityIds.push_back(a.id);
    for (const auto& p : game::DbManager::Instance().passiveDB)
        reply.passiveIds.push_back(p.id);
    gm.onStartReply(true, reply, nullptr);
    app.runFrames(5, engine::Time::kFixedDeltaTime);  // the level file arrives
    // Cleared only after the frames above, as a level file arriving later would fill the waves in
    // again.
    if (!waves) {
        game::MapLevelManager::Instance().mapLevelDic.clear();
        game::MapLevelManager::Instance().isStart = false;
    }
}

BattleScene::~BattleScene() = default;

// Spreads the points evenly over a disc of radius 50 without randomness, each turned by the golden
// angle (about 137.5 degrees) from the last. The square root gives each point the same area: of
// 500, the first lies at 50 * sqrt(0.5 / 500) = 1.58 and the last at 49.97. The disc doesn't grow
// with the count, so 8000 points are 16 times as dense as 500.
std::vector<engine::Vec2> hordeOffsets(int count) {
    const float golden = engine::kPi * (3.f - std::sqrt(5.f));
    std::vector<engine::Vec2> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float r = 50.f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float a = golden * static_cast<float>(i);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

void BattleScene::spawnHorde(int count, bool durable) {
    game::gameManager& gm = *game::gameManager::Instance;
    const engine::Vec3 hero = gm.player.get()->position();
    // The table's first four kinds; a durable horde skips the weakest (spx 1), which the evolved cap
    // slays outright whatever their health.
    std::vector<int> kinds;
    for (const game::MonsterClass& monster : game::DbManager::Instance().monsterDB) {
        if (kinds.size() < 4 && !(durable && monster.spx == 1)) kinds.push_back(monster.id);
    }
    const std::vector<engine::Vec2> offsets = hordeOffsets(count);
    for (int i = 0; i < count; ++i) {
        // Kinds take turns: with four of them, monster 5 gets kinds[1]. At least one kind must
        // have been found, as the index is a remainder by their number.
        const int id = kinds[static_cast<size_t>(i) % kinds.size()];
        engine::Entity* monster = game::ObjectPool::Instance->GetMonsterObject(id);
        // A monster the pool can't supply is skipped, so the horde may be smaller than count.
        if (monster == nullptr) continue;
        auto* enemy = monster->getComponent<game::EnemyController>();
        // The references and the position are set before activation, so that nothing runs on an
        // active monster still holding those of its last use.
        enemy->gm = &gm;
        enemy->player = gm.player;
        monster->setPosition(hero + engine::Vec3(offsets[static_cast<size_t>(i)]));
        monster->setActive(true);
        // Written after activation, so that it overrides any health set there.
        if (durable) enemy->curHp = enemy->maxHp = kDurableHealth;
    }
}

void BattleScene::returnHorde() {
    game::ObjectPool::Instance->AllReturnObject();
    // spawnHorde centres on the hero, so this gives each case the same centre wherever the last
    // one left him.
    game::gameManager::Instance->player.get()->setPosition({});
}

void BattleScene::makeHeroImmune() {
    game::Player& hero = *game::gameManager::Instance->playerLogic();
    hero.isImmunity = true;
    hero.immunityTime = kDurableHealth;  // a laurel's guard ends the flag, never this clock
}

void BattleScene::ownEveryWeapon() {
    game::Player& hero = *game::gameManager::Instance->playerLogic();
    // Switches back on the guards that ownNoWeapon switched off, before the grants.
    for (const game::WeaponEntry& weapon : game::weaponTable()) {
        if (engine::Entity* guard = guardOf(hero, weapon)) guard->setActive(true);
    }
    // The evolved forms first: granted after its base, an evolved form would replace it.
    const game::DbManager& db = game::DbManager::Instance();
    for (const bool evolved : {true, false}) {
        for (const game::WeaponEntry& weapon : game::weaponTable()) {
            const game::AbilityClass* record = db.getAbilityDataById(weapon.id);
            // True for evolved records in the first pass and for the others in the second, so each
            // weapon is granted once, at its top level. Weapons without a record are left out.
            if (record != nullptr && (record->kind == kEvolvedKind) == evolved)
                game::AbilityManager::Instance().grantWeapon(weapon.id, record->lvmax);
        }
    }
}

void BattleScene::ownNoWeapon() {
    game::AbilityManager& abilities = game::AbilityManager::Instance();
    game::Player& hero = *game::gameManager::Instance->playerLogic();
    abilities.abilityDic.clear();
    abilities.abilityDataDic.clear();
    for (const game::WeaponEntry& weapon : game::weaponTable()) {
        if (engine::Entity* guard = guardOf(hero, weapon)) guard->setActive(false);
    }
    // The partner and the skill object outlast a case too, and would otherwise keep acting in one
    // that should have no fire.
    game::PartnerManager::Instance().setFalseFollowPartner();
    if (engine::Entity* skill = game::SkillManager::Instance().skillObj.get()) skill->setActive(false);
}

// Uses the first prepared partner; false means there is none, or that its entity or its Partner
// component is missing.
bool BattleScene::bringPartnerOut() {
    game::PartnerManager& partners = game::PartnerManager::Instance();
    if (partners.partnerDic.empty()) return false;
    engine::Entity* partner = partners.partnerDic.begin()->second.get();
    game::Partner* logic = partner != nullptr ? partner->getComponent<game::Partner>() : nullptr;
    if (logic == nullptr) return false;
    engine::Entity& hero = *game::gameManager::Instance->player.get();
    partner->setActive(true);
    partner->setPosition(hero.position() + engine::Vec3(-3.f, 0.f, 0.f));
    // A partner still marked as following from an earlier case is selected again rather than told
    // to follow a second time.
    if (!logic->isFollow) {
        logic->setFollow(hero.ref());
    } else {
        partners.selectPartner(0);
    }
    return true;
}

void BattleScene::playSkill() {
    game::gameManager::Instance->playerLogic()->playSkill();
}

void BattleScene::padPools(double fraction) {
    game::ObjectPool& pools = *game::ObjectPool::Instance;
    std::vector<engine::Entity*> taken;
    for (const game::ObjectPool::NamedPool& pool : pools.namedPools) {
        if (pool.entry == nullptr || pool.prefab == nullptr) continue;
        // Rounded up, so small pools grow too: 10 entries with a fraction of 0.25 become 13.
        const auto size =
            static_cast<size_t>(std::ceil(static_cast<double>(pool.list.size()) * (1.0 + fraction)));
        // Handed out and held until the list is that long: the inactive ones first, then new ones.
        while (pool.list.size() < size) {
            engine::Entity* e = pools.GetObject(pool.entry->name);
            // Marks the entity as in use; left inactive, it could be handed out again on the next
            // turn and the list would never grow.
            e->setActive(true);
            taken.push_back(e);
        }
    }
    // Released only when every pool is long enough; the entities stay in their lists as spares.
    for (engine::Entity* e : taken)
        e->setActive(false);
}

// A running total of what the weapons' pools have handed out, so a caller subtracts an earlier
// reading to get the shots of a stretch. Guarding weapons have no pool and add nothing.
uint64_t BattleScene::shotsFired() {
    uint64_t shots = 0;
    for (const game::WeaponEntry& weapon : game::weaponTable()) {
        if (weapon.poolName.empty()) continue;
        if (const auto* pool = game::ObjectPool::Instance->namedPool(weapon.poolName))
            shots += pool->handedOut;
    }
    return shots;
}

int BattleScene::alive() const {
    return game::BattleAutopilot::aliveMonsters();
}

}  // namespace bench
