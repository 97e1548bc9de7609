#pragma once

#include <cstdint>
#include <cstring>

namespace engine::physics {

// Four floats worked on at once, through the compilers' vector extensions (SSE on x86, NEON on ARM).
// Comparisons give masks of all ones or zeros per lane; `mask ? a : b` picks per lane.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

constexpr int kLaneCount = 4;

inline Lanes loadLanes(const float* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
inline void storeLanes(float* to, Lanes v) {
    std::memcpy(to, &v, sizeof v);
}
inline Lanes splat(float v) {
    return Lanes{v, v, v, v};
}
inline Lanes absLanes(Lanes v) {
    return (Lanes)((LaneMask)v & 0x7fffffff);
}
// +1 or -1 with the sign of each lane (-0 counts as negative).
inline Lanes signLanes(Lanes v) {
    return (Lanes)(((LaneMask)v & static_cast<int32_t>(0x80000000u)) | (LaneMask)splat(1.f));
}
inline Lanes maxLanes(Lanes a, Lanes b) {
    return a > b ? a : b;
}
// One bit per lane of a mask, lane 0 lowest.
inline unsigned laneBits(LaneMask m) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps((Lanes)m));
#else
    return (static_cast<unsigned>(m[0]) & 1u) | (static_cast<unsigned>(m[1]) & 2u) |
           (static_cast<unsigned>(m[2]) & 4u) | (static_cast<unsigned>(m[3]) & 8u);
#endif
}

// By shuffles within the register: reading lanes one by one goes through memory.
inline float largestLane(Lanes v) {
    v = maxLanes(v, __builtin_shufflevector(v, v, 1, 0, 3, 2));
    v = maxLanes(v, __builtin_shufflevector(v, v, 2, 3, 0, 1));
    return v[0];
}

}  // namespace engine::physics
