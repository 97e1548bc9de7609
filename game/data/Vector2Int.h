#pragma once

#include <compare>

namespace game {

// A ground cell: the tile centred at world (100 x, 100 y).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr auto operator<=>(const Vector2Int&) const = default;
};

}  // namespace game
