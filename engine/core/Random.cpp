#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

Random::Random(uint64_t s) {
    seed(s);
}

void Random::seed(uint64_t s) {
    state_ = 0;
    inc_ = (s << 1u) | 1u;
    next();
    state_ += s;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    uint32_t threshold = (0u - span) % span;
    uint32_t r = next();
    while (r < threshold)
        r = next();
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(next()) / 4294967295.0);
}

float Random::range(float min, float max) {
    float r = min + (max - min) * value();
    // min + (max - min) can round past max; the range is closed, so clamp to it.
    return min <= max ? std::clamp(r, min, max) : std::clamp(r, max, min);
}

}  // namespace engine
