/*
 * Carries a battle from the start request to its end. GameStart sends the request, and
 * onStartReply checks the answer, resets the managers, builds the map and only then lets time run.
 * From there update moves the clock, and a full second heals, spawns and tests for the end, while
 * kills and experience come in through calls from outside. Pausing works through the world's time
 * scale, which awake, levelUp and gameOver set to 0. Entities are held as refs and looked up at
 * use, so a vanished one is skipped.
 */
#include "game/battle/gameManager.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/abilities/TalentManager.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/BuffManager.h"
#include "game/battle/DropChoice.h"
#include "game/battle/ExperienceCurve.h"
#include "game/battle/GenerateMap.h"
#include "game/battle/MapLevelManager.h"
#include "game/battle/PartnerLinks.h"
#include "game/battle/Player.h"
#include "game/battle/StatisticsManager.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UICommonFunc.h"
#include "game/frame/UIManager.h"
#include "game/net/ApiRoutes.h"
#include "game/net/GameApi.h"
#include "game/net/NetworkFunc.h"
#include "game/skills/PartnerManager.h"
#include "game/tables/DbManager.h"

namespace game {

// Set in awake and cleared in onDestroy, so code that may run outside a battle scene has to test
// it for nullptr.
gameManager* gameManager::Instance = nullptr;

namespace {

engine::World& world() {
    return engine::World::current();
}

constexpr const char* kStartFailed = "开始战斗失败";

// What the player is told of a refused start: the text of the reply's errCode, when there is one.
std::string refusalText(const nlohmann::json* data) {
    // Stays 0 when the reply has no errCode or its text does not start with a number; the text
    // "12" gives 12.
    int code = 0;
    if (data != nullptr) {
        auto errCode = data->find(api::key::errCode);
        if (errCode != data->end() && errCode->is_number_integer()) code = errCode->get<int>();
        if (errCode != data->end() && errCode->is_string()) {
            const std::string& text = errCode->get_ref<const std::string&>();
            std::from_chars(text.data(), text.data() + text.size(), code);
        }
    }
    std::string text = NetworkFunc::ParserErrorCode(code);
    return text.empty() ? kStartFailed : text;
}

// The three bonuses are fractions that add up before they multiply: 0.1, 0.2 and 0 make levelUp
// grant 1.3 times the amount.
float experienceSpeed() {
    return static_cast<float>(AbilityManager::Instance().abilitySysData.experience_speed +
                              TalentManager::Instance().abilitySysData.experience_speed +
                              HeroTalentManager::Instance().abilitySysData.experience_speed);
}

}  // namespace

// Publishes the instance and collects the scene's entities. The battle UI is created here but kept
// hidden until a start succeeds, and a missing entity just leaves its ref empty.
void gameManager::awake() {
    Instance = this;
    engine::World& w = world();
    if (engine::Entity* hero = w.find("Player")) player = hero->ref();
    if (engine::Entity* panel = w.find("StartPanel")) StartPanel = panel->ref();
    if (engine::Entity* ui = engine::Templates::instantiate("Prefabs/Base/BattleUI")) {
        battleUI = ui->ref();
        ui->setActive(false);
        if (engine::Entity* banner = ui->find("heroSkillPanel")) HeroSkillPanel = banner->ref();
        if (engine::Entity* clock = ui->find("upPanel/PlayTimeText")) {
            if (auto* text = clock->getComponent<engine::Text>()) playTimeText = engine::handleOf(*text);
        }
    }
    w.time.timeScale = 0.f;
    setCurMaxExp();
}

void gameManager::onDestroy() {
    // A newly loaded scene's controller may have taken the slot already; clearing it without this
    // test would wipe out the new one.
    if (Instance == this) Instance = nullptr;
}

void gameManager::update() {
    playTime();
    MapLevelManager::Instance().OnUpdate();
}

void gameManager::GameStart() {
    // Drops the request while the tables are still loading or an earlier request is unanswered, so
    // repeated presses send one start.
    if (!DbManager::Instance().isLoadEnd || isSendNet) return;
    sendGameStart();
}

void gameManager::startAt(int second) {
    gameTime = second;
    // The part of a second already gathered is dropped, so the next tick comes a full second after
    // the jump.
    gameTimer = 0.f;
    showClock();
    MapLevelManager::Instance().startAt(second);
}

void gameManager::showClock() {
    if (engine::Text* clock = playTimeText.get())
        clock->text = fmt::format("{:02}:{:02}", gameTime / 60, gameTime % 60);
}

void gameManager::sendGameStart() {
    // Set before the call so that a second GameStart is refused at once; both the reply and the
    // failure path clear it.
    isSendNet = true;
    engine::EntityRef self = entity().ref();
    // The reply may come after the scene was loaded again: the controller it was for is gone.
    GameApi::startBattle(
        [self](bool success, const StartBattleReply& reply, const nlohmann::json* data) {
            if (self.alive() && Instance != nullptr) Instance->onStartReply(success, reply, data);
        },
        [self] {
            if (self.alive() && Instance != nullptr) Instance->startFailed(ConstStr::noNetworkTips);
        });
}

// Sets the battle up in a fixed order: checks first, then talents and resets, then the hero,
// weapons and partners that build on them, then the map. Both failures return before any battle
// object is created.
void gameManager::onStartReply(bool success, const StartBattleReply& reply, const nlohmann::json* data) {
    engine::Log::info("GamePost 1111111");
    isSendNet = false;
    if (!success) {
        startFailed(refusalText(data));
        return;
    }
    StatisticsManager::Instance().battleId = reply.battleId;
    const int mapId = GameEntry::PlayerData ? GameEntry::PlayerData->BattleMapId : 0;
    const MapClass* map = DbManager::Instance().getMapClassById(mapId);
    // A map or hero the tables do not know would leave the battle without ground or body.
    if (map == nullptr || DbManager::Instance().getHeroDataById(heroId) == nullptr) {
        engine::Log::error("开始战斗失败: 地图 == {} 英雄 == {}", mapId, heroId);
        startFailed(kStartFailed);
        return;
    }
    DbManager::Instance().initAllDB();
    curMapDB = *map;
    engine::Log::info("sendGameStart data == {}", data != nullptr ? data->dump() : std::string("{}"));

    AbilityManager::Instance().netBaseAbi = reply.abilityIds;
    AbilityManager::Instance().netBasePass = reply.passiveIds;
    // Has to come before skillNeeds below, which subtracts the skill_reduce found in these
    // talents.
    TalentManager::Instance().init(reply.talentList);
    // The managers outlive the scene: a battle left in a way that skipped the end starts clean too.
    BuffManager::Instance().OnDestory();
    MapLevelManager::Instance().stopFormation();
    // Emptied before the hero's talent is added, so bonuses from the previous battle do not pile
    // up.
    HeroTalentManager::Instance().init();
    HeroTalentManager::Instance().addHeroTalent(heroId);

    if (engine::Entity* ui = battleUI.get()) ui->setActive(true);
    if (Player* hero = playerLogic()) hero->setPlayerData();
    // Replaces the field's initial 4000 with the real number of kills for the chosen hero.
    skillMonsterNum = skillNeeds();
    showSkillText();
    initAbility(AbilityManager::Instance());
    PartnerManager::Instance().init(PartnerLinks::shared());
    PartnerManager::Instance().initFirst();
    MapLevelManager::Instance().setCurMapId(curMapDB.id);

    if (engine::Entity* grid = engine::Templates::instantiate("Prefabs/Map/MapGrid")) {
        MapGrid = grid->ref();
        if (auto* generator = grid->getComponent<GenerateMap>()) generator->init();
    }
    // Maps 4 and 5 share this background, but map 5 hides the panel that swings.
    if (curMapDB.id == 4 || curMapDB.id == 5) {
        engine::Entity* background = engine::Templates::instantiate("Prefabs/Map/map4BgPrefab");
        if (background != nullptr && curMapDB.id == 5) {
            if (engine::Entity* panel = background->find("Canvas/Panel")) panel->setActive(false);
        }
    }
    AudioManager::Instance().PlaySound("map" + std::to_string(curMapDB.id));
    if (engine::Entity* panel = StartPanel.get()) panel->setActive(false);
    // Time is released last, so no clock tick or spawn meets a half-built battle.
    world().time.timeScale = 1.f;
}

void gameManager::startFailed(std::string reason) {
    // Needed here as well because a request without a reply never passes through onStartReply, and
    // a flag left set would block another try.
    isSendNet = false;
    // The map selection hid the menus for the battle: they come back, so the player may try again.
    if (engine::Entity* menus = UIManager::Instance().UIRoot()) menus->setActive(true);
    UICommonFunc::Tips_Confirm(std::move(reason), nullptr);
}

void gameManager::setCurMaxExp() {
    maxExperience = maxExperienceFor(level);
}

// Adds experience with its bonus and raises the level by at most one per call. With 90 of 100 and
// a gain of 20 at a 0.5 bonus, the total is 120, so the level rises and 20 carries over.
void gameManager::levelUp(float expAmount) {
    experience += expAmount * (1.f + experienceSpeed());
    if (experience >= maxExperience) {
        engine::Log::info("level == {}", level);
        ++level;
        // The old threshold must be taken off before setCurMaxExp replaces it with the new
        // level's.
        experience -= maxExperience;
        setCurMaxExp();
        // The world stops for abilityUp; nothing in this class starts it again afterwards.
        world().time.timeScale = 0.f;
        AbilityManager::Instance().abilityUp();
        if (Player* hero = playerLogic()) hero->isUpdateSkill(level);
    }
    showLvText();
}

void gameManager::addGold(int goldNum) {
    oneGameGoldNum += goldNum;
    if (BattleScreen* ui = battleUILogic()) ui->setGoldText(oneGameGoldNum);
}

// Kills made while the special skill runs count for the total but do not charge the next one.
void gameManager::destroyEnemyCount() {
    ++destroyEnemyCnt;
    if (BattleScreen* ui = battleUILogic()) ui->updateDesNumUpPanel();
    if (!isSkilling) addSkillNum();
}

// Counts down the kills still needed. At zero it plays the skill, opens the banner and refills the
// counter, so the text shown afterwards is already the next charge.
void gameManager::addSkillNum() {
    --skillMonsterNum;
    if (skillMonsterNum <= 0) {
        isSkilling = true;
        skillingTime = 0.f;
        if (Player* hero = playerLogic()) hero->playSkill();
        if (engine::Entity* banner = HeroSkillPanel.get()) banner->setActive(true);
        skillMonsterNum = skillNeeds();
    }
    showSkillText();
}

// Rolls a number and lets dropPropIdFor turn it into a pickup id, using the hero's luck and the
// battle time; without a hero, luck counts as 100.
int gameManager::countDropPropId() {
    const int r = world().random.range(1, 101);
    engine::Log::info("countDropPropId random == {}", r);
    const Player* hero = playerLogic();
    const int propId = dropPropIdFor(r, hero != nullptr ? hero->curLuck : 100, gameTime);
    engine::Log::info("countDropPropId random == propId{}", propId);
    return propId;
}

// Gathers frame time into battle seconds and runs what happens once a second. One frame yields at
// most one second and the rest is dropped: a timer at 1.02 restarts from 0.
void gameManager::playTime() {
    const float dt = world().time.deltaTime;
    gameTimer += dt;
    if (gameTimer >= 1.f) {
        ++gameTime;
        showClock();
        gameTimer = 0.f;
        if (Player* hero = playerLogic()) hero->updateHp();
        spawn();
        // Tested with >= because startAt may set the clock past the limit; startAt(900) ends the
        // battle on the next tick.
        if (gameTime >= kBattleSeconds) gameOver();
    }
    // The skill's time is counted per frame, apart from the whole-second clock; when it runs out,
    // kills charge the skill again.
    if (isSkilling) {
        skillingTime += dt;
        if (skillingTime >= kSkillSeconds) {
            isSkilling = false;
            skillingTime = 0.f;
        }
    }
}

void gameManager::gameOver() {
    // The end can be reached by several routes, and a second call would open the end panel again.
    if (isGameOver) return;
    isGameOver = true;
    world().time.timeScale = 0.f;
    if (BattleScreen* ui = battleUILogic()) ui->showGameOverPanel();
    BuffManager::Instance().OnDestory();
    // Runs after the spawn of the final second, so a formation begun in that tick is stopped too.
    MapLevelManager::Instance().stopFormation();
}

void gameManager::spawn() {
    MapLevelManager::Instance().createMonster(gameTime);
    PartnerManager::Instance().creatoPartner(gameTime);
}

// Picks a point on a circle of radius 40 around the hero, or around the origin without one: angle
// 0 gives (x + 40, y), 90 degrees gives (x, y + 40). The hero's z is kept.
engine::Vec3 gameManager::ranPos() {
    const float a = static_cast<float>(world().random.range(0, 360)) * engine::kDegToRad;
    const engine::Entity* hero = player.get();
    const engine::Vec3 at = hero != nullptr ? hero->position() : engine::Vec3{};
    return {at.x + 40.f * std::cos(a), at.y + 40.f * std::sin(a), at.z};
}

Player* gameManager::playerLogic() const {
    engine::Entity* hero = player.get();
    return hero != nullptr ? hero->getComponent<Player>() : nullptr;
}

BattleScreen* gameManager::battleUILogic() const {
    engine::Entity* ui = battleUI.get();
    return ui != nullptr ? ui->getComponent<BattleScreen>() : nullptr;
}

// Kills needed for one charge: a hero needing 300 with a skill_reduce of 50 takes 250. At zero or
// below, the next counted kill fires the skill.
int gameManager::skillNeeds() const {
    const HeroClass* hero = DbManager::Instance().getHeroDataById(heroId);
    return (hero != nullptr ? hero->needs : 0) - TalentManager::Instance().abilitySysData.skill_reduce;
}

void gameManager::showSkillText() const {
    if (BattleScreen* ui = battleUILogic()) ui->setSkillText(skillMonsterNum);
}

void gameManager::showLvText() const {
    if (BattleScreen* ui = battleUILogic()) ui->setLvText(experience, maxExperience, level);
}

}  // namespace game
