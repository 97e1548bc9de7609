#pragma once

#include <cstdint>

namespace engine {

// PCG32: small, fast and the same on every platform, so a seeded battle replays exactly.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL);

    void seed(uint64_t seed);
    uint32_t next();
    // Uniform integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // Uniform real in [min, max], both ends included.
    float range(float min, float max);
    // Uniform real in [0, 1].
    float value();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
