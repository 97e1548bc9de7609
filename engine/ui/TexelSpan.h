#pragma once

#include <cmath>

namespace engine {

// A run of texels narrower than one texel becomes the whole texel under its middle. Nearest
// sampling shows that texel anyway, and SDL's software renderer draws nothing at all for a
// triangle whose texture area is under a texel wide (a trimmed plain rectangle, a bar filled 10 %).
inline void keepWholeTexel(float& from, float& to) {
    if (std::fabs(to - from) >= 1.f) return;
    const float texel = std::floor((from + to) * 0.5f);
    if (to >= from) {
        from = texel;
        to = texel + 1.f;
    } else {
        from = texel + 1.f;
        to = texel;
    }
}

}  // namespace engine
