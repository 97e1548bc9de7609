/*
 * Fills and edits the two layer tables; both setters share one helper, which writes each pair in
 * both directions.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/core/Log.h"

namespace engine {

LayerMatrix::LayerMatrix() {
    collide_.fill(~0u);
    report_.fill(~0u);
}

void LayerMatrix::set(std::array<uint32_t, Layers::kCount>& rows, int a, int b, bool on) {
    if (!valid(a) || !valid(b)) {
        Log::error("物理层编号无效 == {} / {}", a, b);
        return;
    }
    if (on) {
        // For layers 2 and 5, row 2 gains bit 5 (32) and row 5 gains bit 2 (4).
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
}

void LayerMatrix::setCollision(int layerA, int layerB, bool collide) {
    set(collide_, layerA, layerB, collide);
}

void LayerMatrix::setReporting(int layerA, int layerB, bool report) {
    set(report_, layerA, layerB, report);
}

}  // namespace engine
