#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Layers.h"

namespace engine {

// Which pairs of layers (engine::Layers ids, 0 to 31) meet, in two symmetric tables:
// - collide: two solid colliders on these layers push each other apart;
// - report: their contacts are reported (onCollision* for solid pairs, onTrigger* when either is a
//   trigger).
// A pair that neither collides nor reports is never looked at past the broad phase. Every pair starts
// with both on; the battle turns off reporting between "Monster" and "Monster", so monsters push each
// other without a flood of events nobody reads.
class LayerMatrix {
public:
    LayerMatrix();

    void setCollision(int layerA, int layerB, bool collide);
    void setReporting(int layerA, int layerB, bool report);
    bool collides(int layerA, int layerB) const { return bit(collide_, layerA, layerB); }
    bool reports(int layerA, int layerB) const { return bit(report_, layerA, layerB); }
    // The layers that a layer collides with, as a mask of 1 << id.
    uint32_t collisionMask(int layer) const { return valid(layer) ? collide_[layer] : 0u; }
    uint32_t reportMask(int layer) const { return valid(layer) ? report_[layer] : 0u; }

private:
    static bool valid(int layer) { return layer >= 0 && layer < Layers::kCount; }
    static bool bit(const std::array<uint32_t, Layers::kCount>& rows, int a, int b) {
        return valid(a) && valid(b) && (rows[a] >> b & 1u) != 0;
    }
    static void set(std::array<uint32_t, Layers::kCount>& rows, int a, int b, bool on);

    std::array<uint32_t, Layers::kCount> collide_;
    std::array<uint32_t, Layers::kCount> report_;
};

}  // namespace engine
