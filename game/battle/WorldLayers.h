#pragma once

namespace engine {
class LayerMatrix;
}

namespace game {

// Physics layers of the battle world, as the templates name them.
inline constexpr const char* kHeroLayer = "Hero";
inline constexpr const char* kMonsterLayer = "Monster";
inline constexpr const char* kGroundLayer = "Ground";
inline constexpr const char* kGoodsLayer = "Goods";
inline constexpr const char* kPropLayer = "Prop";
inline constexpr const char* kPartnerLayer = "Partner";
inline constexpr const char* kAbilityLayer = "Ability";  // the weapons' parts

// Which layers report contacts to each other. Monsters push each other silently; ground tiles only
// hear the hero, pickups only the hero and partners, breakables nobody but weapons; weapons only
// monsters and breakables (never the hero, a partner or a pickup, nor each other); partners push
// nothing and hear no monster. Without this a
// horde standing on a tile would report thousands of trigger contacts nobody reads, every step.
void setWorldLayers(engine::LayerMatrix& matrix);

}  // namespace game
