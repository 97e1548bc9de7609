/*
 * Checks the game's content tables against each other and against fixed limits, and reports
 * problems with file, row and key. Loading comes first: the tables and one wave file per map are
 * parsed, and a failure there ends the run before the cross checks, which need complete tables.
 * The checks then read one shared Content and add to one ContentReport through Checker, so a run
 * goes on past a bad row and can list many problems. runContentCheck() prints the result and turns
 * it into a return code.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/AbilityClass.h"
#include "game/data/AchClass.h"
#include "game/data/BossSkillClass.h"
#include "game/data/CommaList.h"
#include "game/data/FindById.h"
#include "game/data/HeroClass.h"
#include "game/data/LevelStep.h"
#include "game/data/MapClass.h"
#include "game/data/MapLevelClass.h"
#include "game/data/MonsterClass.h"
#include "game/data/PassiveClass.h"
#include "game/data/PropClass.h"
#include "game/data/SkillClass.h"
#include "game/data/SpecialSkillClass.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"
#include "game/data/TalentClass.h"

namespace tools {
namespace {

using namespace game;
using std::to_string;

// Limits the rules and the content plan fix.
constexpr int kMinutes = 14;         // a battle lasts 14 minutes
constexpr int kSpawnForms = 7;       // fom 1..7
constexpr int kStatKinds = 23;       // Ability_type 1..23
constexpr int kHeroBonusKinds = 14;  // dikind 0..14
constexpr int kWeaponLevels = 6;     // lv2..lv6 steps exist
constexpr int kSkillLevels = 4;      // lvkind2..lvkind4
constexpr int kPassiveLevels = 4;    // lvnum1..lvnum4
constexpr int kTalentLevels = 5;
// A weapon's kind limits where it may be named: a hero must start with kind 1, and an uppen must
// lead to kind 3.
constexpr int kOfferedWeaponKind = 1;
constexpr int kEvolvedWeaponKind = 3;
constexpr int kBossSpx = 9;
constexpr int kEliteSpx = 6;
// Pickup ids 1..15 and their kinds; the drop rules name these ids directly.
constexpr std::array<int, 15> kPickupKinds = {1, 2, 3, 2, 3, 6, 7, 4, 5, 8, 1, 9, 2, 1, 1};
// Monsters and special attacks the rules name by id: the charger, shooter, beam caster and ring guard;
// the shooter's volley and the caster's beam.
constexpr std::array<int, 4> kRuleMonsters = {3, 16, 17, 18};
constexpr std::array<int, 2> kRuleSpecialAttacks = {1, 16};

// One list per table of kTables, by record type.
template <typename Tables>
struct ListsOf;
// Turns std::tuple<Table<A>, Table<B>> into std::tuple<std::vector<A>, std::vector<B>>, so a table
// added to kTables gets its list without further code here.
template <typename... T>
struct ListsOf<std::tuple<Table<T>...>> {
    using type = std::tuple<std::vector<T>...>;
};

// The loaded tables, one list per record type. of<T>() picks the list by its type, which compiles
// as long as no two tables use the same record type.
struct Content {
    // ListsOf is defined for a plain std::tuple, so a const on kTables has to come off before the
    // match.
    ListsOf<std::remove_cv_t<decltype(kTables)>>::type tables;
    nlohmann::json passiveRows;  // raw rows: a passive's lvnum must be present, not just non-zero
    std::map<int, std::vector<MapLevelClass>> waves;  // by map id

    template <typename T>
    std::vector<T>& of() {
        return std::get<std::vector<T>>(tables);
    }
    template <typename T>
    const std::vector<T>& of() const {
        return std::get<std::vector<T>>(tables);
    }
};

// No value means the file could not be opened; an empty file gives an empty string and is left for
// the parser to judge.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Holds the report by reference, so the report must outlive the checker. Its methods note problems
// and return, which leaves it to the caller whether to go on.
class Checker {
public:
    Checker(std::filesystem::path dir, ContentReport& report) : dir_(std::move(dir)), report_(report) {}

    // Parses one file into `out`; false (with the problem noted) when it is missing or broken.
    template <typename T>
    bool load(std::string_view file, std::vector<T>& out, nlohmann::json* rawRows = nullptr) {
        auto text = readFile(dir_ / file);
        if (!text) {
            fileProblem(file, "", "文件无法读取");
            return false;
        }
        auto parsed = parseTable<T>(*text, file);
        if (!parsed) {
            report_.problems.push_back(parsed.error());
            return false;
        }
        out = std::move(parsed).value();
        // The second parse works on text that was accepted above. checkPassives() relies on row i
        // here belonging to record i of `out`.
        if (rawRows) *rawRows = nlohmann::json::parse(*text);
        report_.counts.push_back({std::string(file), static_cast<int>(out.size())});
        return true;
    }

    // For problems that belong to no row, such as a missing file or record. Row 0 marks them,
    // since rows are counted from 1.
    void fileProblem(std::string_view file, std::string_view key, std::string problem) {
        report_.problems.push_back({std::string(file), 0, "", std::string(key), std::move(problem)});
    }

    // Runs `check(record, index, flag)` on every row; flag(key, problem) notes a problem of that row.
    template <typename T, typename Fn>
    void rows(std::string_view file, const std::vector<T>& list, Fn check) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Refers to the loop's `i` and to `list`, so a check may use it during its call but
            // must not keep it.
            auto flag = [&](std::string_view key, std::string problem) {
                report_.problems.push_back({std::string(file), static_cast<int>(i + 1), recordLabel(list[i]),
                                            std::string(key), std::move(problem)});
            };
            check(list[i], i, flag);
        }
    }

    template <typename T>
    void uniqueIds(const std::vector<T>& list) {
        // findById() gives the first record with an id, so a row that gets another row's address
        // back is a duplicate. With ids 1, 2, 1 the third row finds the first, and first -
        // list.data() + 1 names it as row 1.
        rows(tableFile<T>, list, [&](const T& r, size_t i, auto flag) {
            const T* first = findById(list, r.id);
            if (first != &list[i]) {
                flag("id", "id " + to_string(r.id) + " 与第 " + to_string(first - list.data() + 1) +
                               "行重复, 按 id 查找只会找到前一行");
            }
        });
    }

private:
    std::filesystem::path dir_;
    ContentReport& report_;
};

template <typename Flag>
void checkAtkRange(const std::string& atk, Flag& flag) {
    // The order of the tests matters: the two elements are read only once the list has parsed and
    // has exactly two. "5,5" passes, "9,5" does not.
    auto range = parseDecimalList(atk);
    if (!range) {
        flag("atk", range.error());
    } else if (range.value().size() != 2) {
        flag("atk", "\"" + atk + "\" 应为 \"最小,最大\" 两项");
    } else if (range.value()[0] > range.value()[1]) {
        flag("atk", "\"" + atk + "\" 的最小值大于最大值");
    }
}

template <typename T, typename Flag>
void checkLevelSteps(const T& record, int lastLevel, Flag& flag) {
    // Level 1 has no step, so a record with lvmax 1 passes with nothing read. lastLevel must lie
    // within the levels the record type has, which is why callers run checkLvmax() first.
    for (int level = 2; level <= lastLevel; ++level) {
        auto step = readLevelStep(record, level);
        if (!step) {
            flag(step.error().key, step.error().problem);
            // A step that could not be read has no kinds to check, but later levels still get
            // their turn.
            continue;
        }
        for (int kind : step.value().kinds) {
            if (kind < 1 || kind > kStatKinds) {
                flag("lvkind" + to_string(level), "属性种类 " + to_string(kind) + " 不在 1 到 23 之间");
            }
        }
    }
}

// Returns whether lvmax is usable as a loop limit, so that callers can skip checks that would run
// past the levels a record has.
template <typename Flag>
bool checkLvmax(int lvmax, int limit, Flag& flag) {
    if (lvmax >= 1 && lvmax <= limit) return true;
    flag("lvmax", "应在 1 到 " + to_string(limit) + " 之间, 实际为 " + to_string(lvmax));
    return false;
}

void checkHeroes(Checker& c, const Content& data) {
    c.rows(tableFile<HeroClass>, data.of<HeroClass>(), [&](const HeroClass& hero, size_t, auto flag) {
        const AbilityClass* weapon = findById(data.of<AbilityClass>(), hero.wisp);
        if (!weapon) {
            flag("wisp", "起始武器 " + to_string(hero.wisp) + " 不在 abilityDB 中");
        } else if (weapon->kind != kOfferedWeaponKind) {
            flag("wisp",
                 "起始武器 " + to_string(hero.wisp) + " 的 kind 为 " + to_string(weapon->kind) + ", 应为 1");
        }
        if (!findById(data.of<SkillClass>(), hero.skill))
            flag("skill", "技能 " + to_string(hero.skill) + " 不在 skillDB 中");
        // A partner fires the skill whose id is its hero id.
        if (!findById(data.of<SkillClass>(), hero.id))
            flag("id", "伙伴技能 " + to_string(hero.id) + " 不在 skillDB 中");
        // 0 is accepted here, unlike for the stat kinds, which begin at 1.
        if (hero.dikind < 0 || hero.dikind > kHeroBonusKinds) {
            flag("dikind", "应在 0 到 14 之间, 实际为 " + to_string(hero.dikind));
        }
    });
}

void checkWeapons(Checker& c, const Content& data) {
    c.rows(tableFile<AbilityClass>, data.of<AbilityClass>(),
           [&](const AbilityClass& weapon, size_t, auto flag) {
               // An uppen of 0 skips the lookup: the weapon then has no evolved form.
               if (weapon.uppen != 0) {
                   const AbilityClass* evolved = findById(data.of<AbilityClass>(), weapon.uppen);
                   if (!evolved) {
                       flag("uppen", "进化形态 " + to_string(weapon.uppen) + " 不在 abilityDB 中");
                   } else if (evolved->kind != kEvolvedWeaponKind) {
                       flag("uppen", "进化形态 " + to_string(weapon.uppen) + " 的 kind 为 " +
                                         to_string(evolved->kind) +
                                         ", 应为 3 (进化形态不能直接出现在升级选项中)");
                   }
               }
               checkAtkRange(weapon.atk, flag);
               // The steps are read up to lvmax, so they wait for it to be in range; an lvmax of 9
               // gives one problem and no step is read.
               if (checkLvmax(weapon.lvmax, kWeaponLevels, flag)) checkLevelSteps(weapon, weapon.lvmax, flag);
           });
}

void checkSkills(Checker& c, const Content& data) {
    c.rows(tableFile<SkillClass>, data.of<SkillClass>(), [&](const SkillClass& skill, size_t, auto flag) {
        checkAtkRange(skill.atk, flag);
        if (checkLvmax(skill.lvmax, kSkillLevels, flag)) checkLevelSteps(skill, skill.lvmax, flag);
    });
}

void checkPassives(Checker& c, const Content& data) {
    c.rows(tableFile<PassiveClass>, data.of<PassiveClass>(),
           [&](const PassiveClass& passive, size_t i, auto flag) {
               if (!checkLvmax(passive.lvmax, kPassiveLevels, flag)) return;
               for (int level = 1; level <= passive.lvmax; ++level) {
                   const std::string key = "lvnum" + to_string(level);
                   // With lvmax 3 the raw row must hold lvnum1 to lvnum3, where a written 0 counts
                   // as present; lvnum4 may be left out.
                   if (!data.passiveRows[i].contains(key))
                       flag(key, "缺少第 " + to_string(level) + " 级的数值");
               }
           });
}

void checkTalents(Checker& c, const Content& data) {
    c.rows(tableFile<TalentClass>, data.of<TalentClass>(), [&](const TalentClass& talent, size_t, auto flag) {
        if (!checkLvmax(talent.lvmax, kTalentLevels, flag)) return;
        const auto& prices = talent.priceList;
        if (static_cast<int>(prices.size()) != talent.lvmax) {
            flag("price", "价格有 " + to_string(prices.size()) + " 项, 应与 lvmax " +
                              to_string(talent.lvmax) + " 相同");
        }
        // Equal neighbours pass, so "50,50,80" is in order and "100,50" is not. This is checked
        // even when the count is wrong, so one row can get both problems.
        if (!std::is_sorted(prices.begin(), prices.end()))
            flag("price", "\"" + talent.price + "\" 的价格应逐级不降");
        if (talent.lvkind < 1 || talent.lvkind > kStatKinds) {
            flag("lvkind", "属性种类 " + to_string(talent.lvkind) + " 不在 1 到 23 之间");
        }
    });
}

void checkMonsters(Checker& c, const Content& data) {
    c.rows(tableFile<MonsterClass>, data.of<MonsterClass>(),
           [&](const MonsterClass& monster, size_t, auto flag) {
               // item 0 is allowed only for a monster that never rolls a drop.
               if ((monster.item != 0 || monster.probability > 0) &&
                   !findById(data.of<PropClass>(), monster.item)) {
                   flag("item", "掉落物 " + to_string(monster.item) + " 不在 propDB 中");
               }
               // For spx 6 a second drop is required; elsewhere 0 means none. A spx 6 monster that
               // has an item2 goes on to the second branch, where its id is looked up too.
               if (monster.spx == kEliteSpx && monster.item2 == 0) {
                   flag("item2", "spx 为 6 的怪物必须有第二掉落物");
               } else if (monster.item2 != 0 && !findById(data.of<PropClass>(), monster.item2)) {
                   flag("item2", "掉落物 " + to_string(monster.item2) + " 不在 propDB 中");
               }
           });
    // The checks above start from rows that exist, so they cannot notice a missing one. There is
    // no row to point to either, hence a file problem.
    for (int id : kRuleMonsters) {
        if (!findById(data.of<MonsterClass>(), id))
            c.fileProblem(tableFile<MonsterClass>, "id", "缺少规则直接使用的怪物 " + to_string(id));
    }
}

void checkMaps(Checker& c, const Content& data) {
    c.rows(tableFile<MapClass>, data.of<MapClass>(), [&](const MapClass& map, size_t, auto flag) {
        const MonsterClass* boss = findById(data.of<MonsterClass>(), map.boss);
        const std::string name = "Boss " + to_string(map.boss);
        if (!boss) {
            flag("boss", name + " 不在 monsterDB 中");
            // The checks below read the boss record, so an unknown id ends this row.
            return;
        }
        if (boss->spx != kBossSpx) flag("boss", name + " 的 spx 为 " + to_string(boss->spx) + ", 应为 9");
        if (!findById(data.of<BossSkillClass>(), map.boss)) flag("boss", name + " 在 bossSkillDB 中没有记录");
    });
}

void checkSpecialAttacks(Checker& c, const Content& data) {
    c.rows(tableFile<BossSkillClass>, data.of<BossSkillClass>(),
           [&](const BossSkillClass& stages, size_t, auto flag) {
               // Pairs the key's name with a pointer to its list, so the problem names the right
               // key and no list is copied. A stage with an empty list passes.
               for (auto [key, list] :
                    {std::pair{"ps100", &stages.ps100List}, std::pair{"ps60", &stages.ps60List},
                     std::pair{"ps30", &stages.ps30List}}) {
                   for (int id : *list) {
                       if (!findById(data.of<SpecialSkillClass>(), id))
                           flag(key, "特殊攻击 " + to_string(id) + " 不在 specialSkillDB 中");
                   }
               }
           });
    c.rows(tableFile<SpecialSkillClass>, data.of<SpecialSkillClass>(),
           [&](const SpecialSkillClass& attack, size_t, auto flag) {
               if (attack.nme.empty()) flag("nme", "为空, 应为对象池中实体的名字");
           });
    for (int id : kRuleSpecialAttacks) {
        if (!findById(data.of<SpecialSkillClass>(), id)) {
            c.fileProblem(tableFile<SpecialSkillClass>, "id", "缺少规则直接使用的特殊攻击 " + to_string(id));
        }
    }
}

void checkPickups(Checker& c, const Content& data) {
    // This pass finds ids that are missing, and the next one finds rows whose id or kind does not
    // belong. Neither can do the other's work.
    for (size_t i = 0; i < kPickupKinds.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        if (!findById(data.of<PropClass>(), id))
            c.fileProblem(tableFile<PropClass>, "id", "缺少拾取物 " + to_string(id));
    }
    c.rows(tableFile<PropClass>, data.of<PropClass>(), [&](const PropClass& prop, size_t, auto flag) {
        if (prop.id < 1 || prop.id > static_cast<int>(kPickupKinds.size())) {
            // Out-of-range ids stop here, which keeps the index prop.id - 1 in the next branch
            // inside the array. For id 10 the index is 9 and the expected kind is 8.
            flag("id", "拾取物 id 应在 1 到 15 之间 (图标编号即 id)");
        } else if (int expected = kPickupKinds[prop.id - 1]; prop.kind != expected) {
            flag("kind", "拾取物 " + to_string(prop.id) + " 的 kind 为 " + to_string(prop.kind) + ", 应为 " +
                             to_string(expected));
        }
    });
}

void checkWaves(Checker& c, const Content& data) {
    for (const auto& [mapId, minutes] : data.waves) {
        const std::string file = mapLevelFile(mapId);
        // One place more than there are minutes, so that tms 1 to 14 index it directly; place 0
        // stays unused. Each map starts with a fresh array.
        std::array<bool, kMinutes + 1> seen{};
        c.rows(file, minutes, [&](const MapLevelClass& minute, size_t, auto flag) {
            // The range test comes first because tms is an index in the next branch. exchange()
            // marks the minute and returns the old mark, so a second row with the same minute is a
            // repeat. With minutes 1, 1, 3 the second row is reported here, and minute 2 as
            // missing by the loop after the rows.
            if (minute.tms < 1 || minute.tms > kMinutes) {
                flag("tms", "应在 1 到 14 之间, 实际为 " + to_string(minute.tms));
            } else if (std::exchange(seen[minute.tms], true)) {
                flag("tms", "第 " + to_string(minute.tms) + " 分钟重复");
            }
            for (int id : minute.monsterList) {
                if (!findById(data.of<MonsterClass>(), id))
                    flag("monster", "怪物 " + to_string(id) + " 不在 monsterDB 中");
            }
            for (int form : minute.fomList) {
                if (form < 1 || form > kSpawnForms)
                    flag("fom", "出怪方式 " + to_string(form) + " 不在 1 到 7 之间");
            }
        });
        for (int tms = 1; tms <= kMinutes; ++tms) {
            if (!seen[tms]) c.fileProblem(file, "tms", "缺少第 " + to_string(tms) + " 分钟");
        }
    }
}

}  // namespace

ContentReport checkContent(const std::filesystem::path& contentDir) {
    ContentReport report;
    std::error_code ec;
    // The error_code form returns false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_directory(contentDir, ec)) {
        report.problems.push_back({contentDir.string(), 0, "", "", "内容目录不存在"});
        return report;
    }
    Checker c(contentDir, report);
    Content data;
    // The loader's order, so the counts read like its log.
    bool loaded = true;
    forEachTable([&](const auto& table) {
        using T = typename std::remove_cvref_t<decltype(table)>::Record;
        nlohmann::json* rawRows = std::is_same_v<T, PassiveClass> ? &data.passiveRows : nullptr;
        // &= still makes the call when `loaded` is already false, where && would skip it, so one
        // run reports the broken files together.
        loaded &= c.load(table.file, data.of<T>(), rawRows);
    });
    // The map table must be loaded by now, as its ids name the wave files. If it failed, its list
    // is empty and no wave file is tried.
    for (const MapClass& map : data.of<MapClass>())
        loaded &= c.load(mapLevelFile(map.id), data.waves[map.id]);
    // With a table missing, the references into it would be reported as broken one by one and bury
    // the real cause.
    if (!loaded) return report;

    forEachTable([&](const auto& table) {
        c.uniqueIds(data.of<typename std::remove_cvref_t<decltype(table)>::Record>());
    });
    // The order of these calls is the order in which the problems are printed; none of them needs
    // the result of another.
    checkHeroes(c, data);
    checkWeapons(c, data);
    checkSkills(c, data);
    checkPassives(c, data);
    checkTalents(c, data);
    checkMonsters(c, data);
    checkMaps(c, data);
    checkSpecialAttacks(c, data);
    checkPickups(c, data);
    checkWaves(c, data);
    return report;
}

// Returns 0 when the content passed and 1 otherwise. With problems, one entry is printed for each
// and the counts are left out.
int runContentCheck(const std::filesystem::path& contentDir, std::ostream& out) {
    const ContentReport report = checkContent(contentDir);
    if (!report.ok()) {
        for (const auto& problem : report.problems)
            out << problem.text() << '\n';
        return 1;
    }
    out << "内容检查通过:";
    // Starts as a space and becomes a comma and space after the first entry. stem() drops folder
    // and extension, so Json/propDB.json with 15 records prints as "propDB 15".
    const char* separator = " ";
    for (const auto& count : report.counts) {
        out << separator << std::filesystem::path(count.file).stem().string() << ' ' << count.records;
        separator = ", ";
    }
    out << '\n';
    return 0;
}

}  // namespace tools
