/*
 * Builds one Economy value from the economy JSON and the game tables, and answers lookups on it.
 * loadEconomy keeps a fixed order: the rules, the tables, the wave limits, which need both, and
 * last a check that the ids named by the rules exist. The helpers report trouble through Result or
 * an optional, except readRules, which throws and is caught in loadEconomy. A failed load hands
 * out no partly filled Economy.
 */
#include "server/economy/Economy.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/AchClass.h"
#include "game/data/MapClass.h"
#include "game/data/MapLevelClass.h"
#include "game/data/MonsterClass.h"
#include "game/data/PassiveClass.h"
#include "game/data/PropClass.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"

namespace server {
namespace {

using nlohmann::json;

// Only a file that cannot be opened gives nullopt; an empty one gives an empty string, left to the
// parser to judge.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename T>
game::Result<std::vector<T>> loadTable(const std::filesystem::path& contentDir) {
    const auto file = contentDir / std::string(game::tableFile<T>);
    auto text = readFile(file);
    if (!text) return game::Result<std::vector<T>>::failure("cannot read " + file.string());
    auto rows = game::parseTable<T>(*text, game::tableFile<T>);
    if (!rows) return game::Result<std::vector<T>>::failure(rows.error().text());
    return std::move(rows).value();
}

// Duplicate ids collapse into one. The set is ordered, which nextMap relies on for mapIds.
template <typename T>
std::set<int> idsOf(const std::vector<T>& rows) {
    std::set<int> ids;
    for (const auto& r : rows)
        ids.insert(r.id);
    return ids;
}

// Matches the exact spelling, case included. An unknown word throws and so fails the whole load,
// instead of leaving the rule at its default, Win.
AchievementRule::When whenOf(const std::string& text) {
    using W = AchievementRule::When;
    static const std::map<std::string, W> names = {
        {"win", W::Win},       {"totalKills", W::TotalKills}, {"battleKills", W::BattleKills},
        {"heroLv", W::HeroLv}, {"partners", W::Partners},     {"bossOfMap", W::BossOfMap}};
    auto it = names.find(text);
    if (it == names.end()) throw std::invalid_argument("unknown achievement condition \"" + text + "\"");
    return it->second;
}

// Throws nlohmann or invalid_argument errors; the caller turns them into the load error.
void readRules(const json& j, Economy& e) {
    // at() throws on a missing key, so what is read this way is mandatory and the defaults in
    // Economy do not stand in for it. Fields are filled in place: after a throw, e is half read
    // and must be dropped.
    e.startingGold = j.at("startingGold").get<int64_t>();
    e.starterHeroes = j.at("starterHeroes").get<std::vector<int>>();
    e.heroesForGold = j.at("heroesForGold").get<std::set<int>>();
    e.starterMaps = j.at("starterMaps").get<std::vector<int>>();
    for (const auto& h : j.at("headImages"))
        e.headImages.emplace_back(h.at("id").get<int>(), h.at("price").get<int64_t>());
    e.starterHeadImages = j.at("starterHeadImages").get<std::vector<int>>();
    const auto& welcome = j.at("welcomeMail");
    e.welcomeTitle = welcome.at("title").get<std::string>();
    e.welcomeContent = welcome.at("content").get<std::string>();
    e.welcomeGold = welcome.at("gold").get<int64_t>();
    // Whole days become seconds: 30 gives 30 * 86400 = 2592000.
    e.mailSeconds = j.at("mailDays").get<int64_t>() * 86400;
    e.defaultNickname = j.at("defaultNickname").get<std::string>();
    e.nicknameMin = j.at("nickname").at("minLength").get<size_t>();
    e.nicknameMax = j.at("nickname").at("maxLength").get<size_t>();
    e.forbiddenWords = j.at("forbiddenWords").get<std::vector<std::string>>();
    const auto& ads = j.at("adverts");
    e.goldAdId = ads.at("goldAdId").get<int>();
    e.adGold = ads.at("gold").get<int64_t>();
    e.adGoldPerDay = ads.at("goldPerDay").get<int>();
    e.adCooldownSeconds = ads.at("cooldownSeconds").get<int64_t>();
    e.adLatencyAllowanceSeconds = ads.at("latencyAllowanceSeconds").get<int64_t>();
    e.adPurposes = ads.at("purposes").get<std::set<int>>();
    e.heroTrialAdId = ads.at("heroTrialAdId").get<int>();
    e.mapTrialAdId = ads.at("mapTrialAdId").get<int>();
    e.dayStartsAtUtcHour = ads.at("dayStartsAtUtcHour").get<int64_t>();
    e.rankingSize = j.at("ranking").at("size").get<int>();
    e.starterAbilities = j.at("starterAbilities").get<std::vector<int>>();
    e.starterPassives = j.at("starterPassives").get<std::vector<int>>();
    const auto& b = j.at("battle");
    // The braces fill BattleLimits by position, so this order must follow the struct's
    // declaration. Most of the fields share one type, and two of those swapped would still
    // compile.
    e.battle = {b.at("maxLiveTime").get<int>(),           b.at("goldPerSecond").get<int64_t>(),
                b.at("goldAllowance").get<int64_t>(),     b.at("killGoldPercent").get<int64_t>(),
                b.at("killAllowance").get<int64_t>(),     b.at("maxHeroLv").get<int>(),
                b.at("maxSkillPerSecond").get<int64_t>(), b.at("clockSlackSeconds").get<int64_t>()};
    for (const auto& a : j.at("achievements")) {
        AchievementRule rule;
        rule.id = a.at("id").get<int>();
        rule.when = whenOf(a.at("when").get<std::string>());
        // From here on value() makes the key optional and falls back to zero or an empty list. A
        // key that is present with the wrong type still throws.
        rule.atLeast = a.value("atLeast", int64_t{0});
        rule.map = a.value("map", 0);
        rule.gold = a.value("gold", int64_t{0});
        rule.heroes = a.value("heroes", std::vector<int>{});
        rule.abilities = a.value("abilities", std::vector<int>{});
        rule.passives = a.value("passives", std::vector<int>{});
        e.achievements.push_back(std::move(rule));
    }
}

// Every id the rules name must exist in its table: a mistyped one would silently grant nothing.
std::optional<std::string> unknownId(const Economy& e, const std::set<int>& achievementIds) {
    // Needs the tables already in e: run earlier, these sets would lack the table ids and valid
    // rules would be refused.
    std::set<int> heroIds, abilityIds, headImageIds;
    for (const auto& h : e.heroes)
        heroIds.insert(h.id);
    for (const auto& a : e.abilities)
        abilityIds.insert(a.id);
    // Head images have no table. Their known ids come from the rules' own priced list, so a
    // starter image must be listed there too.
    for (const auto& [id, price] : e.headImages)
        headImageIds.insert(id);
    // Generic over the id container because the rules hold both vectors and sets. Stops at the
    // first id missing from known; an empty list passes.
    auto check = [](const std::string& key, const auto& ids, const std::set<int>& known,
                    std::string_view table) -> std::optional<std::string> {
        for (int id : ids) {
            if (!known.contains(id)) {
                return "\"" + key + "\" names " + std::to_string(id) + ", which " + std::string(table) +
                       " does not have";
            }
        }
        return std::nullopt;
    };
    using game::tableFile;
    // The calls in the braces all run before the loop starts; the loop then returns the first
    // problem in list order, so one load reports one bad id.
    for (auto problem :
         {check("starterHeroes", e.starterHeroes, heroIds, tableFile<game::HeroClass>),
          check("heroesForGold", e.heroesForGold, heroIds, tableFile<game::HeroClass>),
          check("starterMaps", e.starterMaps, e.mapIds, tableFile<game::MapClass>),
          check("starterHeadImages", e.starterHeadImages, headImageIds, "\"headImages\""),
          check("starterAbilities", e.starterAbilities, abilityIds, tableFile<game::AbilityClass>),
          check("starterPassives", e.starterPassives, e.passiveIds, tableFile<game::PassiveClass>)}) {
        if (problem) return problem;
    }
    for (const auto& rule : e.achievements) {
        const std::string at = "achievements " + std::to_string(rule.id) + " ";
        // The lone id and map are wrapped in lists to fit check; a map of 0 becomes an empty list
        // and passes.
        for (auto problem :
             {check(at + "id", std::vector<int>{rule.id}, achievementIds, tableFile<game::AchClass>),
              check(at + "heroes", rule.heroes, heroIds, tableFile<game::HeroClass>),
              check(at + "abilities", rule.abilities, abilityIds, tableFile<game::AbilityClass>),
              check(at + "passives", rule.passives, e.passiveIds, tableFile<game::PassiveClass>),
              check(at + "map", rule.map != 0 ? std::vector<int>{rule.map} : std::vector<int>{}, e.mapIds,
                    tableFile<game::MapClass>)}) {
            if (problem) return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

// The pointer leads into the heroes vector, so it holds only while that vector exists unchanged.
// nullptr means no such id; with duplicates the first row wins.
const game::HeroClass* Economy::hero(int id) const {
    auto it = std::find_if(heroes.begin(), heroes.end(), [id](const auto& h) { return h.id == id; });
    return it == heroes.end() ? nullptr : &*it;
}

const game::TalentClass* Economy::talent(int id) const {
    auto it = std::find_if(talents.begin(), talents.end(), [id](const auto& t) { return t.id == id; });
    return it == talents.end() ? nullptr : &*it;
}

bool Economy::abilityExists(int id) const {
    return std::any_of(abilities.begin(), abilities.end(), [id](const auto& a) { return a.id == id; });
}

// An empty result means the image is not listed, which keeps it apart from one listed at price 0.
std::optional<int64_t> Economy::headImagePrice(int id) const {
    for (const auto& [headId, price] : headImages) {
        if (headId == id) return price;
    }
    return std::nullopt;
}

// Next means the smallest id above mapId, by number and not by row order. With ids 1, 2 and 5,
// both 2 and 3 give 5, and 5 gives nothing; mapId itself need not exist.
std::optional<int> Economy::nextMap(int mapId) const {
    auto it = mapIds.upper_bound(mapId);
    if (it == mapIds.end()) return std::nullopt;
    return *it;
}

int64_t Economy::dayOf(int64_t now) const {
    // Moves the day's start to a multiple of 86400. With dayStartsAtUtcHour at 16, the moment
    // 57600 shifts to 0 and opens day 0.
    const int64_t shifted = now - dayStartsAtUtcHour * 3600;
    // Integer division rounds toward zero, so negative values are lowered first to round down: -1
    // gives -86400 / 86400 = -1. Plain division would give 0 and merge the days on both sides of
    // zero.
    return shifted >= 0 ? shifted / 86400 : (shifted - 86399) / 86400;
}

// The wave limits of every map, from its wave file.
game::Result<std::map<int, WaveLimits>> loadWaves(const std::filesystem::path& contentDir, const Economy& e,
                                                  const std::vector<game::MapClass>& maps,
                                                  const std::vector<game::MonsterClass>& monsters,
                                                  const std::vector<game::PropClass>& props) {
    using Out = game::Result<std::map<int, WaveLimits>>;
    std::map<int, WaveLimits> out;
    for (const auto& map : maps) {
        const std::string name = game::mapLevelFile(map.id);
        const auto file = contentDir / name;
        auto text = readFile(file);
        if (!text) return Out::failure("cannot read " + file.string());
        auto rows = game::parseTable<game::MapLevelClass>(*text, name);  // lists filled
        if (!rows) return Out::failure(rows.error().text());
        // The schedule runs up to maxLiveTime, so each curve holds maxLiveTime + 1 entries, index
        // 0 included, and a reader must keep its second within that. The rules must be read before
        // this, or the struct's default length would apply.
        out[map.id] = waveLimits(rows.value(), monsters, props, map.boss, e.battle.maxLiveTime);
    }
    return out;
}

game::Result<Economy> loadEconomy(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& economyFile) {
    using Out = game::Result<Economy>;
    Economy e;
    auto text = readFile(economyFile);
    if (!text) return Out::failure("cannot read " + economyFile.string());
    try {
        readRules(json::parse(*text), e);
    } catch (const std::exception& error) {
        return Out::failure(economyFile.string() + ": " + error.what());
    }
    auto heroes = loadTable<game::HeroClass>(contentDir);
    auto talents = loadTable<game::TalentClass>(contentDir);
    auto abilities = loadTable<game::AbilityClass>(contentDir);
    auto maps = loadTable<game::MapClass>(contentDir);
    auto passives = loadTable<game::PassiveClass>(contentDir);
    auto props = loadTable<game::PropClass>(contentDir);
    auto achievements = loadTable<game::AchClass>(contentDir);
    auto monsters = loadTable<game::MonsterClass>(contentDir);
    // A pointer is null for a table that loaded, else it leads to the error inside the local
    // Result. The loads have all run by now; the first failure in this order is reported.
    for (const std::string* error :
         {heroes ? nullptr : &heroes.error(), talents ? nullptr : &talents.error(),
          abilities ? nullptr : &abilities.error(), maps ? nullptr : &maps.error(),
          passives ? nullptr : &passives.error(), props ? nullptr : &props.error(),
          achievements ? nullptr : &achievements.error(), monsters ? nullptr : &monsters.error()}) {
        if (error != nullptr) return Out::failure(*error);
    }
    e.heroes = std::move(heroes).value();
    e.talents = std::move(talents).value();
    e.abilities = std::move(abilities).value();
    e.mapIds = idsOf(maps.value());
    e.passiveIds = idsOf(passives.value());
    e.propIds = idsOf(props.value());
    auto waves = loadWaves(contentDir, e, maps.value(), monsters.value(), props.value());
    if (!waves) return Out::failure(waves.error());
    e.waves = std::move(waves).value();
    // Comes last because it compares with the tables and id sets now held by e. The achievement
    // rows serve only this check and are not kept. The message names the economy file, since the
    // unknown id stands there.
    if (auto problem = unknownId(e, idsOf(achievements.value()))) {
        return Out::failure(economyFile.string() + ": " + *problem);
    }
    return e;
}

}  // namespace server
