#pragma once

#include <cstddef>

namespace engine::physics {

// A crowd under fire is packed many bodies deep and its pairs keep setting new peaks long after it is
// warm (40 to 75 a body in a durable horde of 8000 under every weapon): the per-pair buffers, the
// world's list of solid pairs and the solver's own, are kept for at least this many a body (twice as
// many, as they double when they grow), as the bodies change only when pools grow.
constexpr size_t kPairsPerBody = 48;

}  // namespace engine::physics
