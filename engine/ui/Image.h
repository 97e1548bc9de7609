#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

// A picture by sprite asset path (empty: a plain rectangle in `color`). Simple stretches the
// picture over the rect; Sliced keeps its nine-slice border at `sliceScale` canvas units per texel;
// Filled shows `fillAmount` (0 to 1) of it, for bars and charge rings. `grey` is the look of locked
// items.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    // Horizontal origins: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: where the sweep starts,
    // 0 bottom, 1 right, 2 top, 3 left.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.f;
    bool grey = false;
    float sliceScale = 4.f;
    bool preserveAspect = false;

    // Template spellings ("imageType", "fillMethod"): "Simple", "Sliced", "Filled"; "Horizontal",
    // "Vertical", "Radial360".
    void setTypeName(const std::string& name);
    void setFillMethodName(const std::string& name);
};

}  // namespace engine
