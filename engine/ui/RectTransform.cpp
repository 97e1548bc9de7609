/*
 * Intersects two rectangles; on an axis without overlap, max is raised to min, giving zero size,
 * not negative.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

UiRect UiRect::intersect(const UiRect& o) const {
    UiRect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
             {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

}  // namespace engine
