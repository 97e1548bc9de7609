/*
 * Fills the in-memory record lists from JSON table files and answers lookups and counts from them.
 * A load runs as one scheduler sequence: each table's file name is turned into an address, its
 * text is read a frame later, parsed, and moved into its list before the next table starts. A
 * failure travels as an exception up through the awaiting tasks, so the loaded flag is set only
 * when the whole chain succeeds. Lookups hand out pointers into the lists, so they depend on those
 * lists staying put.
 */
#include "game/tables/DbManager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/data/FindById.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"
#include "game/update/UpdateOverlay.h"

namespace game {
namespace {

// getUrl puts this prefix on and AsyncLoadText takes it off, so both must use the same text.
constexpr std::string_view kFileScheme = "file://";

template <typename T>
int countOf(const std::vector<T>& list) {
    return static_cast<int>(list.size());
}

}  // namespace

// After a failed load neither guard holds, so another call starts again from the first table and
// replaces the lists that had already been filled.
void DbManager::loadAllDB() {
    auto& scheduler = engine::World::current().scheduler();
    if (isLoadEnd || scheduler.isRunning(loading_)) return;
    loading_ = scheduler.start(loadSequence());
}

engine::Task<> DbManager::loadSequence() {
    // One step per table, in the order of kTables.
    static_assert(kTableCount == 11, "a table was added to or taken from kTables: load it here too");
    co_await initPropDB();
    co_await initMonsterDB();
    co_await initHeroDB();
    co_await initAbilityDB();
    co_await initPassiveDB();
    co_await initSkillDB();
    co_await initMapDB();
    co_await initSpecialSkillDB();
    co_await initBossSkillDB();
    co_await initAchDB();
    co_await initTalentDB();
    // Reached only when no table threw, so a reader that sees the flag set finds every list
    // filled.
    isLoadEnd = true;
}

std::string DbManager::getUrl(std::string_view fileName) const {
    std::string url;
    if (auto updated = Resource::UpdateOverlay::updatedFile(fileName)) {
        url = std::string(kFileScheme) + std::filesystem::absolute(*updated).string();
    } else if (auto file = engine::Resources::locate(fileName)) {
        url = std::string(kFileScheme) + std::filesystem::absolute(*file).string();
    } else {
        // A miss is only logged here; the empty address then makes AsyncLoadText return empty
        // text, which goes to the parser like any other.
        engine::Log::warn("找不到文件 == {}", fileName);
    }
    engine::Log::info("url == {}", url);
    return url;
}

// The address is taken by value because the coroutine uses it after suspending, when a caller's
// temporary would be gone.
engine::Task<std::string> DbManager::AsyncLoadText(std::string url) const {
    // Waiting comes before the empty check, so even a missing file costs a frame and the tables
    // are spread over at least eleven frames.
    co_await engine::nextFrame();
    if (url.empty()) co_return std::string();
    std::string_view path = url;
    if (path.starts_with(kFileScheme)) path.remove_prefix(kFileScheme.size());
    co_return engine::Resources::readFileText(std::filesystem::path(path)).value_or(std::string());
}

template <typename T>
engine::Task<> DbManager::loadTable(std::vector<T>& list, std::string_view startText,
                                    std::string_view endText) {
    if (!startText.empty()) engine::Log::info("{}", startText);
    std::string text = co_await AsyncLoadText(getUrl(tableFile<T>));
    // Logged once the text is read but before it is parsed, so a table that then fails to parse
    // has this line too.
    engine::Log::info("{}", endText);
    auto records = parseTable<T>(text, tableFile<T>);
    // Thrown into the load sequence, which ends there; the scheduler logs it as an error line.
    if (!records) throw std::runtime_error(records.error().text());
    // The list changes only after a successful parse, in one step without suspending, so other
    // code sees the old list or the whole new one. Pointers into the old list end here.
    list = std::move(records).value();
}

// The result is true whenever the task completes; failure leaves as an exception, never as false.
engine::Task<bool> DbManager::initPropDB() {
    co_await loadTable(propDB, "initPropDB =======", "加载完 initPropDB.json");
    co_return true;
}

engine::Task<bool> DbManager::initMonsterDB() {
    co_await loadTable(monsterDB, "initMonsterDB =======", "加载完 monsterDB.json");
    co_return true;
}

engine::Task<bool> DbManager::initHeroDB() {
    co_await loadTable(heroDB, "initHeroDB =======", "加载完 heroDB.json");
    co_return true;
}

engine::Task<bool> DbManager::initAbilityDB() {
    co_await loadTable(abilityDB, "initAbilityDB =======", "加载完 abilityDB.json");
    co_return true;
}

engine::Task<bool> DbManager::initPassiveDB() {
    co_await loadTable(passiveDB, "initPassiveDB =======", "加载完 PassiveDB.json");
    co_return true;
}

engine::Task<bool> DbManager::initSkillDB() {
    co_await loadTable(skillDB, "initSkillDB =======", "加载完 SkillDB.json");
    co_return true;
}

// Not a coroutine itself: it hands on loadTable's task, which works because the list is a member
// and the texts are literals, so both outlive this call.
engine::Task<> DbManager::initMapDB() {
    return loadTable(mapDB, "", "加载完 mapDB.json");
}

engine::Task<> DbManager::initSpecialSkillDB() {
    return loadTable(specialSkillDB, "", "加载完 specialSkillDB.json");
}

engine::Task<> DbManager::initBossSkillDB() {
    return loadTable(bossSkillDB, "", "加载完 bossSkillDB.json");
}

engine::Task<> DbManager::initAchDB() {
    return loadTable(achDB, "", "加载完 achDB.json");
}

engine::Task<> DbManager::initTalentDB() {
    return loadTable(talentDB, "", "加载完 talentDB.json");
}

// The pointer leads into the list itself, so it must not be kept across a load that replaces the
// list.
const PropClass* DbManager::getPropDataById(int expId) const {
    return findById(propDB, expId);
}
const MonsterClass* DbManager::getMonsterDataById(int monsterId) const {
    return findById(monsterDB, monsterId);
}
const HeroClass* DbManager::getHeroDataById(int heroId) const {
    return findById(heroDB, heroId);
}
const AbilityClass* DbManager::getAbilityDataById(int abilityId) const {
    return findById(abilityDB, abilityId);
}
const PassiveClass* DbManager::getPassiveDataById(int passiveId) const {
    return findById(passiveDB, passiveId);
}
const SkillClass* DbManager::getSkillDataById(int Id) const {
    return findById(skillDB, Id);
}
const AchClass* DbManager::getAchClassById(int id) const {
    return findById(achDB, id);
}
const MapClass* DbManager::getMapClassById(int id) const {
    return findById(mapDB, id);
}
const TalentClass* DbManager::getTalentClassById(int id) const {
    return findById(talentDB, id);
}

// The output pointer is overwritten on a miss too, so a caller cannot keep a default in it.
bool DbManager::GetSpecialSkillData(int skillId, const SpecialSkillClass*& skillData) const {
    skillData = findById(specialSkillDB, skillId);
    return skillData != nullptr;
}

bool DbManager::GetBossSkillData(int monsterID, const BossSkillClass*& skillData) const {
    skillData = findById(bossSkillDB, monsterID);
    return skillData != nullptr;
}

int DbManager::getPropCount() const {
    return countOf(propDB);
}
int DbManager::getMonsterCount() const {
    return countOf(monsterDB);
}
int DbManager::getHeroCount() const {
    return countOf(heroDB);
}
int DbManager::getAbilityCount() const {
    return countOf(abilityDB);
}
int DbManager::getPassiveCount() const {
    return countOf(passiveDB);
}

// Every call runs buildPools again; if it throws, isFinish keeps its earlier value.
void DbManager::initAllDB() {
    // The pools belong to the battle, which fills buildPools; until then only the flag is set.
    if (buildPools) buildPools();
    isFinish = true;
}

}  // namespace game
