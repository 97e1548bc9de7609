#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// Asset paths of the pooled battle entities and their start counts.
struct NamedPoolEntry {
    std::string_view name;  // what GetObject is asked for
    std::string_view path;  // template asset path
    int startCount;         // made inactive by initPool before the first request
};

// The eleven weapons, their evolved forms, the damage number and the hurt effect, in the pool's order.
inline constexpr std::array<NamedPoolEntry, 24> kNamedPools{{
    {"Whip", "Prefabs/Ability/Whip", 2},
    {"Staff", "Prefabs/Ability/Staff", 2},
    {"Doodle", "Prefabs/Ability/Doodle", 2},
    {"Arrows", "Prefabs/Ability/Arrows", 2},
    {"Lightning", "Prefabs/Ability/Lightning", 2},
    {"MBook", "Prefabs/Ability/MBook", 2},
    {"Hatchet", "Prefabs/Ability/Hatchet", 2},
    {"Needle", "Prefabs/Ability/Needle", 0},
    {"Cap", "Prefabs/Ability/Cap", 0},
    {"Fireball", "Prefabs/Ability/Fireball", 0},
    {"LeftWing", "Prefabs/Ability/LeftWing", 0},
    {"WhipS", "Prefabs/Ability/WhipS", 2},
    {"StaffS", "Prefabs/Ability/StaffS", 2},
    {"DoodleS", "Prefabs/Ability/DoodleS", 2},
    {"ArrowsS", "Prefabs/Ability/ArrowsS", 2},
    {"LightningS", "Prefabs/Ability/LightningS", 2},
    {"MBookS", "Prefabs/Ability/MBookS", 2},
    {"HatchetS", "Prefabs/Ability/HatchetS", 2},
    {"NeedleS", "Prefabs/Ability/NeedleS", 0},
    {"CapS", "Prefabs/Ability/CapS", 0},
    {"FireballS", "Prefabs/Ability/FireballS", 0},
    {"LeftWingS", "Prefabs/Ability/LeftWingS", 0},
    {"DmgText", "Prefabs/Effect/dmgText", 100},
    {"HurtEffect", "Prefabs/Effect/HurtEffect", 10},
}};

// The special-attack pools of CreateSpecialSkillPool, in its order: asset name and start count.
struct SpecialPoolEntry {
    std::string_view assetName;
    int startCount;
};
inline constexpr std::array<SpecialPoolEntry, 15> kSpecialPools{{
    {"AHL", 10},
    {"BSL", 10},
    {"CSL", 10},
    {"HSL", 10},
    {"AHYY", 10},
    {"JSYY", 10},
    {"BSGZ", 1},
    {"CSGZ", 1},
    {"LSGZ", 1},
    {"ZSQZ", 1},
    {"MapSkill1", 1},
    {"Element1", 2},
    {"Element2", 2},
    {"Element3", 2},
    {"ElementType", 1},
}};

// Weapon id to the pool that AllReturnObjectAbility empties; nullptr for ids outside the table.
const char* weaponPoolName(int weaponId);

inline constexpr std::string_view kMonsterPathPrefix = "Prefabs/Monster/Enemy";
inline constexpr std::string_view kPropPath = "Prefabs/Item/prop";
inline constexpr std::string_view kSpecialSkillPathPrefix = "Prefabs/SpecialSkill/";
inline constexpr std::string_view kPropSpritePrefix = "Sprite2D/Prop_Spr/prop";
inline constexpr std::string_view kMusicPrefix = "BGM/";
inline constexpr int kPropStartCount = 49;
inline constexpr int kPropIconCount = 15;

// Start count of a monster's pool: 100 for the ring guard 18, 1 for a boss (spx 9), else 10.
int monsterStartCount(int monsterId, int spx);

}  // namespace game
