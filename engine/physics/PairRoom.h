#pragma once

#include <cstddef>

namespace engine::physics {

// The per-pair buffers, the world's list of solid pairs and the solver's own, are kept for at least
// this many pairs a body slot (twice as many, as they double when they grow), as the slots change only
// when pools grow. A body shares at most the crowd limit's pairs with other dynamic bodies (half of
// each is its own); pairs with holders and reported ones come on top, so the limit itself leaves room.
constexpr size_t kPairsPerBody = 24;

}  // namespace engine::physics
