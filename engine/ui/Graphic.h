#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// What images and texts share: a tint and whether the graphic catches pointers (a catching graphic
// also blocks what lies under it, as the dimmed background of a dialog does).
class Graphic : public Component {
public:
    Vec3 color{1.f, 1.f, 1.f};
    float alpha = 1.f;
    bool raycastTarget = true;
};

}  // namespace engine
