/*
 * Flattens a canvas's entity tree into nodes with rects in canvas units, y up, and finds the node
 * under a point. A build starts from empty buffers and walks down from the canvas, carrying a
 * Frame that maps unscaled coordinates to scaled ones. Children get their rect from their anchors,
 * or from the list when their parent has an enabled ListLayout, and a fitting list is then resized
 * before its node is recorded. Hit tests and pixel conversion use the fit of the last build, so a
 * build has to come first.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// The size is added to the span between the anchors. With both anchors at one point it is the
// whole size; with anchors 0 and 1 in a parent 400 wide, a size of -20 gives 380.
struct Placement {
    Vec2 anchorMin{0.f, 0.f};
    Vec2 anchorMax{1.f, 1.f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
};

// An entity without a rect of its own fills its parent.
Placement rectOf(const Entity& e) {
    const auto* t = e.getComponent<RectTransform>();
    if (t == nullptr) return {};
    return {t->anchorMin, t->anchorMax, t->pivot, t->size};
}

template <typename T>
T* enabledComponent(const Entity& e) {
    T* c = e.getComponent<T>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The size a list gives a child of its own: the cell, or the child's size; stretched children take
// the inner span across the list.
Vec2 cellOf(const Entity& child, const ListLayout& list, Vec2 inner) {
    const Placement t = rectOf(child);
    Vec2 s{list.cellSize.x > 0.f ? list.cellSize.x : t.size.x,
           list.cellSize.y > 0.f ? list.cellSize.y : t.size.y};
    // Across the list a stretched child's size is a difference from the inner span: inner 300 and
    // size -20 give 280. A cell size set on the list wins over this.
    if (list.direction == ListLayout::Direction::Vertical && list.cellSize.x <= 0.f &&
        t.anchorMin.x != t.anchorMax.x)
        s.x = inner.x + t.size.x;
    if (list.direction == ListLayout::Direction::Horizontal && list.cellSize.y <= 0.f &&
        t.anchorMin.y != t.anchorMax.y)
        s.y = inner.y + t.size.y;
    return s;
}

// Spacing is added to the width because n columns have only n - 1 gaps: width 320, cell 100 and
// spacing 10 give 330 / 110 = 3. The computed count is at least 1, since callers divide by it.
int gridColumns(const ListLayout& list, Vec2 cell, float innerWidth) {
    if (list.columns > 0) return list.columns;
    const float step = cell.x + list.spacing.x;
    return step > 0.f ? std::max(1, static_cast<int>(std::floor((innerWidth + list.spacing.x) / step))) : 1;
}

// The list's length along its direction when it holds every active child.
float fittedLength(const Entity& e, const ListLayout& list, Vec2 inner) {
    float total = 0.f;
    int count = 0;
    Vec2 cell;
    for (const auto& child : e.children()) {
        if (!child->activeSelf()) continue;
        cell = cellOf(*child, list, inner);
        total += list.direction == ListLayout::Direction::Horizontal ? cell.x : cell.y;
        ++count;
    }
    // With no active child only the padding is left; the sums below would count -1 gaps.
    if (count == 0)
        return list.direction == ListLayout::Direction::Horizontal ? 2 * list.padding.x : 2 * list.padding.y;
    if (list.direction == ListLayout::Direction::Grid) {
        const int cols = gridColumns(list, cell, inner.x);
        // Rounds up, so a part-filled row counts whole: 7 children in 3 columns give (7 + 2) / 3 =
        // 3 rows.
        const int rows = (count + cols - 1) / cols;
        return 2 * list.padding.y + static_cast<float>(rows) * cell.y +
               static_cast<float>(rows - 1) * list.spacing.y;
    }
    if (list.direction == ListLayout::Direction::Horizontal)
        return 2 * list.padding.x + total + static_cast<float>(count - 1) * list.spacing.x;
    return 2 * list.padding.y + total + static_cast<float>(count - 1) * list.spacing.y;
}

// Grows a fitting list's rect along its direction, keeping the pivot where it is.
void fitList(const Entity& e, UiRect& r) {
    const auto* list = enabledComponent<ListLayout>(e);
    if (list == nullptr || !list->fitContent) return;
    // A grid grows in height like a vertical list; the other axis stays as it was. A rect from 0
    // to 100 with pivot 1 and a fitted length of 300 becomes -200 to 100, so its top edge holds
    // still. A rect longer than its content shrinks the same way.
    const Vec2 pivot = rectOf(e).pivot;
    const Vec2 inner = r.size() - list->padding * 2.f;
    const float length = fittedLength(e, *list, inner);
    if (list->direction == ListLayout::Direction::Horizontal) {
        const float at = r.min.x + r.size().x * pivot.x;
        r.min.x = at - length * pivot.x;
        r.max.x = r.min.x + length;
    } else {
        const float at = r.min.y + r.size().y * pivot.y;
        r.min.y = at - length * pivot.y;
        r.max.y = r.min.y + length;
    }
}

// The comparisons are strict: rects that only share an edge do not overlap.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

UiRect canvasRect(Vec2 offset, Vec2 scale, const UiRect& local) {
    return {offset + mul(local.min, scale), offset + mul(local.max, scale)};
}

}  // namespace

// The pivot point is placed first and the rect built around it. In a parent from 0 to 200, anchors
// at 0.5, size 50, pivot 0.5 and local position 10 put the pivot at 110 and the rect at 85 to 135.
UiRect UiLayout::anchored(Entity& e, const UiRect& parent) {
    const Placement t = rectOf(e);
    const Vec2 span = parent.size();
    const Vec2 a0 = parent.min + mul(t.anchorMin, span);
    const Vec2 a1 = parent.min + mul(t.anchorMax, span);
    const Vec2 size = (a1 - a0) + t.size;
    const Vec2 pivotAt = a0 + mul(a1 - a0, t.pivot) + e.localPosition().xy();
    UiRect r;
    r.min = pivotAt - mul(size, t.pivot);
    r.max = r.min + size;
    fitList(e, r);
    return r;
}

void UiLayout::build(Canvas& canvas, Vec2 screenPixels) {
    nodes_.clear();
    clips_.clear();
    fit_ = canvas.fit(screenPixels);
    const UiRect screen{{0.f, 0.f}, fit_.size};
    Frame root{screen, {0.f, 0.f}, {1.f, 1.f}};
    // The canvas entity is the first node, so it is drawn below its children and hit after them.
    // It is unclipped and always as large as the screen, and its children are placed by their
    // anchors.
    nodes_.push_back({&canvas.entity(), screen, {1.f, 1.f}, -1, 0});
    for (const auto& child : canvas.entity().children()) {
        if (!child->activeSelf()) continue;
        const UiRect r = anchored(*child, screen);
        visit(*child, root, -1, 1, &r);
    }
}

// The caller has already chosen the rect, so `placed` must not be null. Rects at every depth share
// the canvas's unscaled coordinates; the scaling of the ancestors lives only in the frame.
void UiLayout::visit(Entity& e, const Frame& parent, int clip, int depth, const UiRect* placed) {
    const Placement t = rectOf(e);
    const UiRect local = *placed;
    const Vec2 pivotAt = local.min + mul(local.size(), t.pivot);
    const Vec2 s = e.localScale();
    Frame frame;
    frame.local = local;
    frame.scale = mul(parent.scale, s);
    // Keeps the pivot still while the entity scales. Under an unscaled parent, pivot 100 and scale
    // 2 give offset -100: the pivot maps to 100 * 2 - 100 = 100, and an edge at 50 moves to 0.
    frame.offset = parent.offset + mul(mul(pivotAt, Vec2{1.f - s.x, 1.f - s.y}), parent.scale);
    const UiRect rect = canvasRect(frame.offset, frame.scale, local);
    // Rows scrolled out of a list's sight are neither drawn nor pressed: skip the whole row.
    if (clip >= 0 && !overlaps(rect, clips_[static_cast<size_t>(clip)])) return;
    // Recorded with the clip from above: a scroll rect's own picture is not cut by the clip it
    // sets up for its children.
    nodes_.push_back({&e, rect, frame.scale, clip, depth});

    auto* scroll = enabledComponent<ScrollRect>(e);
    int childClip = clip;
    if (scroll != nullptr) {
        // Intersected with the outer clip, so a list inside a list never shows beyond the outer
        // one. Clips are only appended during a build, which keeps the indices in earlier nodes
        // valid.
        clips_.push_back(clip >= 0 ? rect.intersect(clips_[static_cast<size_t>(clip)]) : rect);
        childClip = static_cast<int>(clips_.size()) - 1;
    }
    if (enabledComponent<ListLayout>(e) != nullptr) {
        placeListChildren(e, frame, childClip, depth + 1);
        return;
    }
    Entity* content = scroll != nullptr ? e.find(scroll->content) : nullptr;
    for (const auto& child : e.children()) {
        if (!child->activeSelf()) continue;
        UiRect r = anchored(*child, local);
        if (child.get() == content) {
            // The content's start edge sits at the view's start edge, moved by the offset.
            const Vec2 range{std::max(0.f, r.size().x - local.size().x),
                             std::max(0.f, r.size().y - local.size().y)};
            // The range is how far the content exceeds the view: 500 in a view of 300 leaves 200,
            // and smaller content leaves 0. It is set before the offset is read below, in every
            // build, because the content's size may have changed.
            scroll->clampTo({scroll->horizontal ? range.x : 0.f, scroll->vertical ? range.y : 0.f});
            Vec2 shift;
            if (scroll->horizontal) shift.x = (local.min.x - scroll->offset().x) - r.min.x;
            // With y up, a larger offset lifts the content and shows what lies further down: a
            // view top of 300 and offset 40 put the content's top at 340.
            if (scroll->vertical) shift.y = (local.max.y + scroll->offset().y) - r.max.y;
            r.min += shift;
            r.max += shift;
        }
        visit(*child, frame, childClip, depth + 1, &r);
    }
}

// Rows start at the top and columns at the left of the padded rect. The children's own positions
// and pivots do not move their cells.
void UiLayout::placeListChildren(Entity& e, const Frame& frame, int clip, int depth) {
    const auto& list = *e.getComponent<ListLayout>();
    const UiRect inner{frame.local.min + list.padding, frame.local.max - list.padding};
    const Vec2 innerSize = inner.size();
    Vec2 firstCell;
    for (const auto& child : e.children()) {
        if (child->activeSelf()) {
            // A grid takes its cell from the first active child, so all its cells are the same
            // size.
            firstCell = cellOf(*child, list, innerSize);
            break;
        }
    }
    const int cols = gridColumns(list, firstCell, innerSize.x);
    const float blockWidth =
        static_cast<float>(cols) * firstCell.x + static_cast<float>(cols - 1) * list.spacing.x;
    Vec2 cursor{inner.min.x, inner.max.y};
    int index = 0;
    for (const auto& child : e.children()) {
        if (!child->activeSelf()) continue;
        const Vec2 cell = cellOf(*child, list, innerSize);
        UiRect r;
        switch (list.direction) {
            case ListLayout::Direction::Vertical:
                r.min = {inner.center().x - cell.x * 0.5f, cursor.y - cell.y};
                cursor.y -= cell.y + list.spacing.y;
                break;
            case ListLayout::Direction::Horizontal:
                r.min = {cursor.x, inner.center().y - cell.y * 0.5f};
                cursor.x += cell.x + list.spacing.x;
                break;
            case ListLayout::Direction::Grid: {
                // The index counts active children only, so a hidden one leaves no hole. With 3
                // columns, index 4 lands in column 1 of row 1.
                const int col = index % cols;
                const int row = index / cols;
                // The block of columns is centred as a whole, and a short last row still starts at
                // its left edge. With the top at 400, cells 50 high and spacing 10, row 1 starts
                // at 400 - 100 - 10 = 290.
                r.min = {inner.center().x - blockWidth * 0.5f +
                             static_cast<float>(col) * (firstCell.x + list.spacing.x),
                         inner.max.y - static_cast<float>(row + 1) * firstCell.y -
                             static_cast<float>(row) * list.spacing.y};
                break;
            }
        }
        r.max = r.min + (list.direction == ListLayout::Direction::Grid ? firstCell : cell);
        fitList(*child, r);
        ++index;
        visit(*child, frame, clip, depth, &r);
    }
}

const UiNode* UiLayout::hit(Vec2 point) const {
    const Vec2 screenFraction{point.x / fit_.size.x, point.y / fit_.size.y};
    // Goes backwards through the drawing order, so the node drawn last wins.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Entity& e = *it->entity;
        if (it->clip >= 0 && !clips_[static_cast<size_t>(it->clip)].contains(point)) continue;
        if (auto* stick = enabledComponent<Joystick>(e)) {
            // A joystick catches by its area, given in fractions of the canvas, instead of its
            // rect. One already held lets the point through to what lies below.
            if (!stick->held() && stick->areaContains(screenFraction)) return &*it;
            continue;
        }
        if (!it->rect.contains(point)) continue;
        // The node returned may be a plain picture inside a button, so callers look upwards for
        // the control it belongs to.
        const auto* graphic = enabledComponent<Graphic>(e);
        if ((graphic != nullptr && graphic->raycastTarget) || enabledComponent<Button>(e) != nullptr ||
            enabledComponent<InputField>(e) != nullptr || enabledComponent<ScrollRect>(e) != nullptr)
            return &*it;
    }
    return nullptr;
}

// Null also for an entity that is inactive or was left out as scrolled away. The pointer lasts
// until the next build.
const UiNode* UiLayout::nodeOf(const Entity* e) const {
    for (const auto& n : nodes_) {
        if (n.entity == e) return &n;
    }
    return nullptr;
}

// Flips y before scaling: on a screen 1080 high at scale 2, pixel y 180 becomes (1080 - 180) / 2 =
// 450.
Vec2 UiLayout::toCanvas(Vec2 screenPixel, Vec2 screenPixels) const {
    return {screenPixel.x / fit_.scale, (screenPixels.y - screenPixel.y) / fit_.scale};
}

}  // namespace engine
