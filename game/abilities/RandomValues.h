#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "game/abilities/InsertionMap.h"

namespace game {

// min(count, size) distinct entries of `map`, each equally likely, in the order drawn. Draws from the
// battle's seeded generator so that a battle replays exactly.
template <typename K, typename V>
InsertionMap<K, V> RandomValues(const InsertionMap<K, V>& map, int count, engine::Random& random) {
    std::vector<const std::pair<K, V>*> pool;
    pool.reserve(map.size());
    for (const auto& entry : map)
        pool.push_back(&entry);
    InsertionMap<K, V> drawn;
    const int n = std::min(count, static_cast<int>(pool.size()));
    for (int i = 0; i < n; ++i) {
        const int pick = random.range(i, static_cast<int>(pool.size()));
        std::swap(pool[i], pool[pick]);
        drawn.set(pool[i]->first, pool[i]->second);
    }
    return drawn;
}

}  // namespace game
