#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

namespace game {

struct PropClass;
struct MonsterClass;
struct HeroClass;
struct AbilityClass;
struct PassiveClass;
struct SkillClass;
struct MapClass;
struct SpecialSkillClass;
struct BossSkillClass;
struct AchClass;
struct TalentClass;

// One table: its record type and its file's asset path.
template <typename T>
struct Table {
    using Record = T;
    std::string_view file;
};

// The eleven tables, in the loader's order. Everything that goes over all tables (the loader, the
// content checker, the tests) takes them from here.
inline constexpr std::tuple kTables{
    Table<PropClass>{"Json/propDB.json"},
    Table<MonsterClass>{"Json/monsterDB.json"},
    Table<HeroClass>{"Json/heroDB.json"},
    Table<AbilityClass>{"Json/abilityDB.json"},
    Table<PassiveClass>{"Json/passiveDB.json"},
    Table<SkillClass>{"Json/skillDB.json"},
    Table<MapClass>{"Json/mapDB.json"},
    Table<SpecialSkillClass>{"Json/specialSkillDB.json"},
    Table<BossSkillClass>{"Json/bossSkillDB.json"},
    Table<AchClass>{"Json/achDB.json"},
    Table<TalentClass>{"Json/talentDB.json"},
};
inline constexpr size_t kTableCount = std::tuple_size_v<decltype(kTables)>;

// The asset path of record type T's table file.
template <typename T>
inline constexpr std::string_view tableFile = std::get<Table<T>>(kTables).file;

// Calls fn(table) for every Table of kTables, in order; the record type is decltype(table)::Record.
template <typename Fn>
constexpr void forEachTable(Fn&& fn) {
    std::apply([&](const auto&... table) { (fn(table), ...); }, kTables);
}

// A map's wave file, "Json/levelM" + id + ".json".
inline std::string mapLevelFile(int mapId) {
    return "Json/levelM" + std::to_string(mapId) + ".json";
}

}  // namespace game
