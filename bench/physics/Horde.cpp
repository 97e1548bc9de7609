#include "bench/physics/Horde.h"

#include <algorithm>
#include <cmath>

namespace bench {

Horde Horde::make(int count) {
    Horde h;
    h.target = {12.f, -7.f};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 1.3f * kBoxSize;
    h.starts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A fixed pattern of offsets, so that no two members start lined up and every run is the same.
        float jx = 0.2f * std::sin(static_cast<float>(i) * 12.9898f);
        float jy = 0.2f * std::cos(static_cast<float>(i) * 78.233f);
        float x = (static_cast<float>(i % side) - 0.5f * static_cast<float>(side)) * spacing + jx;
        float y = (static_cast<float>(i / side) - 0.5f * static_cast<float>(side)) * spacing + jy;
        h.starts.push_back(h.target + engine::Vec2{x, y});
    }
    return h;
}

engine::Vec2 Horde::velocityAt(engine::Vec2 p) const {
    engine::Vec2 to = target - p;
    float len = to.length();
    if (len < 1e-4f) return {};
    float speed = std::min(kSpeed, len / kStep);
    return to * (speed / len);
}

}  // namespace bench
