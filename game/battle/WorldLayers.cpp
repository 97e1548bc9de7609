#include "game/battle/WorldLayers.h"

#include <initializer_list>

#include "engine/core/Layers.h"
#include "engine/physics/LayerMatrix.h"

namespace game {

namespace {

// Turns off every report of `layer` but those with the listed layers.
void reportOnlyWith(engine::LayerMatrix& matrix, int layer, std::initializer_list<int> partners) {
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        bool keep = false;
        for (int p : partners)
            keep = keep || p == other;
        matrix.setReporting(layer, other, keep);
    }
}

}  // namespace

void setWorldLayers(engine::LayerMatrix& matrix) {
    int hero = engine::Layers::id(kHeroLayer);
    int monster = engine::Layers::id(kMonsterLayer);
    int ground = engine::Layers::id(kGroundLayer);
    int goods = engine::Layers::id(kGoodsLayer);
    int prop = engine::Layers::id(kPropLayer);
    int partner = engine::Layers::id(kPartnerLayer);
    int ability = engine::Layers::id(kAbilityLayer);

    matrix.setReporting(monster, monster, false);
    reportOnlyWith(matrix, ground, {hero});
    reportOnlyWith(matrix, prop, {hero, partner});
    matrix.setReporting(goods, goods, false);
    for (int silent : {hero, monster, ground, prop, partner})
        matrix.setReporting(goods, silent, false);
    reportOnlyWith(matrix, ability, {monster, goods});
    // A partner pushes nothing and is pushed by nothing (its moves are its own); the monsters ringing
    // or passing it have nothing to tell it.
    for (int other = 0; other < engine::Layers::kCount; ++other)
        matrix.setCollision(partner, other, false);
    matrix.setReporting(partner, monster, false);
}

}  // namespace game
