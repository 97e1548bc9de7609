#pragma once

#include <functional>
#include <span>

#include "game/abilities/ListItemData.h"

namespace game {

// The id of the evolved form of weapon `id`, 0 when it has none (the ability table's `uppen`).
using EvolvedFormOf = std::function<int(int id)>;

// What a good player takes from a level-up offer: an evolution, then armour, then levels of weapons
// that evolve (the higher the level the sooner the evolution), then, when the hero is hurt (`health`,
// the share of its health left, is low), recovery and vitality, then other weapons, then passives
// (owned ones first). Returns the index of the entry in `offer`, the first of equals; 0 for an empty
// offer.
int chooseOffer(std::span<const ListItemData> offer, const EvolvedFormOf& evolvedFormOf, float health = 1.f);

// The same with the ability table of the running game.
int chooseOffer(std::span<const ListItemData> offer, float health = 1.f);

}  // namespace game
