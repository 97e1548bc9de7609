#pragma once

#include <string>
#include <string_view>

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

// The asset path of each record type's table file, shared by the loader and the content checker.
template <typename T>
inline constexpr std::string_view tableFile = {};

template <>
inline constexpr std::string_view tableFile<PropClass> = "Json/propDB.json";
template <>
inline constexpr std::string_view tableFile<MonsterClass> = "Json/monsterDB.json";
template <>
inline constexpr std::string_view tableFile<HeroClass> = "Json/heroDB.json";
template <>
inline constexpr std::string_view tableFile<AbilityClass> = "Json/abilityDB.json";
template <>
inline constexpr std::string_view tableFile<PassiveClass> = "Json/passiveDB.json";
template <>
inline constexpr std::string_view tableFile<SkillClass> = "Json/skillDB.json";
template <>
inline constexpr std::string_view tableFile<MapClass> = "Json/mapDB.json";
template <>
inline constexpr std::string_view tableFile<SpecialSkillClass> = "Json/specialSkillDB.json";
template <>
inline constexpr std::string_view tableFile<BossSkillClass> = "Json/bossSkillDB.json";
template <>
inline constexpr std::string_view tableFile<AchClass> = "Json/achDB.json";
template <>
inline constexpr std::string_view tableFile<TalentClass> = "Json/talentDB.json";

// A map's wave file, "Json/levelM" + id + ".json".
inline std::string mapLevelFile(int mapId) {
    return "Json/levelM" + std::to_string(mapId) + ".json";
}

}  // namespace game
