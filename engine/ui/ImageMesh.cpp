/*
 * Turns one UI image into quads appended to a draw list. addImageQuads settles the target rect,
 * ties it to the picture's first frame through a Mapping, and then hands over by image type to the
 * sliced, linear or radial builder, or adds a single stretched quad. Positions are output pixels
 * with y pointing up while texel rows run downwards, so every path pairs the bottom of the rect
 * with the frame's last row.
 */
#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TexelSpan.h"

namespace engine {
namespace {

// Ties the whole target rect to the whole frame, so a partial fill looks up the texels belonging
// to its part and reveals the picture instead of squeezing it.
struct Mapping {
    ClipRect rect;  // output pixels
    Vec2 t0, t1;    // texels

    // Texel at an output point: rows run downwards in the page, upwards on screen.
    Vec2 uv(Vec2 p) const {
        // A rect without width or height maps to its starting edge rather than dividing by zero.
        const float fx = rect.x1 > rect.x0 ? (p.x - rect.x0) / (rect.x1 - rect.x0) : 0.f;
        const float fy = rect.y1 > rect.y0 ? (p.y - rect.y0) / (rect.y1 - rect.y0) : 0.f;
        return {t0.x + (t1.x - t0.x) * fx, t1.y - (t1.y - t0.y) * fy};
    }
};

void addTriangle(DrawList& list, uint32_t page, const Mapping& m, Vec2 a, Vec2 b, Vec2 c, Rgba color) {
    DrawQuad& q = list.quads.emplace_back();
    q.page = page;
    q.corner[0] = a;
    q.corner[1] = b;
    q.corner[2] = c;
    // A quad is drawn as corners (0, 1, 2) and (0, 2, 3); repeating the third corner leaves the
    // second triangle without area.
    q.corner[3] = c;
    for (int k = 0; k < 4; ++k)
        q.uv[k] = m.uv(q.corner[k]);
    q.color = color;
}

void addSliced(DrawList& list, uint32_t page, const SpriteMeta& meta, Vec2 t0, Vec2 t1, const ClipRect& r,
               float borderScale, Rgba color) {
    // Borders in output pixels, shrunk together when the rect is smaller than both borders.
    float left = static_cast<float>(meta.border[0]) * borderScale;
    float top = static_cast<float>(meta.border[1]) * borderScale;
    float right = static_cast<float>(meta.border[2]) * borderScale;
    float bottom = static_cast<float>(meta.border[3]) * borderScale;
    const float w = r.x1 - r.x0;
    const float h = r.y1 - r.y0;
    // Borders of 30 and 30 in a rect 40 wide get k = 2/3 and become 20 each, leaving no middle.
    // The texel cuts below stay unscaled, so the border art is squeezed, not cropped.
    if (left + right > w && left + right > 0.f) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > h && top + bottom > 0.f) {
        const float k = h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {r.x0, r.x0 + left, r.x1 - right, r.x1};
    const float ys[4] = {r.y0, r.y0 + bottom, r.y1 - top, r.y1};
    const float us[4] = {t0.x, t0.x + static_cast<float>(meta.border[0]),
                         t1.x - static_cast<float>(meta.border[2]), t1.x};
    // Texel rows: the top border starts at t0.y.
    const float vs[4] = {t1.y, t1.y - static_cast<float>(meta.border[3]),
                         t0.y + static_cast<float>(meta.border[1]), t0.y};
    // ys climbs from the bottom and vs starts at the last texel row to match, which is why a
    // cell's upper texel row is vs[iy + 1] and its lower one vs[iy].
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            // Skips cells without area: a border of zero, or a middle used up by shrunken borders.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            list.addRect(page, {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy + 1]},
                         {us[ix + 1], vs[iy]}, color);
        }
    }
}

// Crops rect and texels together. With x from 100 to 300 and a fill of 0.25, origin 0 keeps 100 to
// 150 and origin 1 keeps 250 to 300; a frame 64 texels wide then shows 16 of them.
void addLinearFill(DrawList& list, uint32_t page, const Image& image, const Mapping& m, Rgba color) {
    ClipRect part = m.rect;
    const float f = std::clamp(image.fillAmount, 0.f, 1.f);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        const float w = (part.x1 - part.x0) * f;
        if (image.fillOrigin == 1) {
            part.x0 = part.x1 - w;
        } else {
            part.x1 = part.x0 + w;
        }
    } else {
        const float h = (part.y1 - part.y0) * f;
        if (image.fillOrigin == 1) {
            part.y0 = part.y1 - h;
        } else {
            part.y1 = part.y0 + h;
        }
    }
    Vec2 uv0 = m.uv({part.x0, part.y1});  // top-left texel
    Vec2 uv1 = m.uv({part.x1, part.y0});
    keepWholeTexel(uv0.x, uv1.x);
    keepWholeTexel(uv0.y, uv1.y);
    list.addRect(page, {part.x0, part.y0}, {part.x1, part.y1}, uv0, uv1, color);
}

// Covers the swept part with a fan of triangles around the centre. In a square, half a turn
// clockwise from the bottom passes two corners, at pi/4 and 3pi/4, and gives three triangles.
void addRadialFill(DrawList& list, uint32_t page, const Image& image, const Mapping& m, Rgba color) {
    const float f = std::clamp(image.fillAmount, 0.f, 1.f);
    const Vec2 c{(m.rect.x0 + m.rect.x1) * 0.5f, (m.rect.y0 + m.rect.y1) * 0.5f};
    const float hw = (m.rect.x1 - m.rect.x0) * 0.5f;
    const float hh = (m.rect.y1 - m.rect.y0) * 0.5f;
    if (hw <= 0.f || hh <= 0.f) return;
    // Where a ray from the centre leaves the rect.
    auto edge = [&](float a) {
        const Vec2 d{std::cos(a), std::sin(a)};
        // A ray nearly parallel to a pair of sides never meets them; the huge distance lets the
        // other pair win the min.
        const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float starts[4] = {-kPi / 2.f, 0.f, kPi / 2.f, kPi};  // bottom, right, top, left
    const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
    // With y up, growing angles turn counter-clockwise, so clockwise is the negative direction.
    const float dir = image.fillClockwise ? -1.f : 1.f;
    const float sweep = f * 2.f * kPi;
    // Cut at every corner the sweep passes, so each piece lies along one edge.
    const float corner = std::atan2(hh, hw);
    // Angles of the top right, top left, bottom left and bottom right corners, which depend on the
    // rect's proportions: pi/4 for the first only in a square.
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2.f * kPi - corner};
    float cuts[6];  // start, at most four corners, end
    int n = 0;
    cuts[n++] = 0.f;
    for (float k : corners) {
        // fmod keeps the sign, hence the turn added below. From the bottom of a square, the corner
        // at pi/4 lies 3pi/4 along counter-clockwise; clockwise gives -3pi/4, which becomes 5pi/4.
        float along = std::fmod((k - start) * dir, 2.f * kPi);  // distance along the sweep
        if (along < 0.f) along += 2.f * kPi;
        // Corners at either end of the sweep, or beyond it, add no cut; the start and end entries
        // already stand there.
        if (along <= 1e-5f || along >= sweep - 1e-5f) continue;
        // Kept in order as they come: at most four, so a plain insertion.
        int at = n++;
        // Stops at index 1 so that the start, cuts[0], stays first.
        for (; at > 1 && cuts[at - 1] > along; --at)
            cuts[at] = cuts[at - 1];
        cuts[at] = along;
    }
    cuts[n++] = sweep;
    for (int i = 0; i + 1 < n; ++i) {
        if (cuts[i + 1] - cuts[i] < 1e-6f) continue;
        addTriangle(list, page, m, c, edge(start + dir * cuts[i]), edge(start + dir * cuts[i + 1]), color);
    }
}

}  // namespace

// Appends to the list and leaves what is there alone. `borderScale` is output pixels per border
// texel and matters only to sliced images; an empty rect adds nothing.
void addImageQuads(DrawList& list, const Image& image, const SpriteImage& picture, const ClipRect& rect,
                   float borderScale, Rgba color) {
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0) return;
    Vec2 t0, t1;
    picture.frameRect(0, t0, t1);
    ClipRect target = rect;
    if (image.preserveAspect && picture.meta.frameWidth > 0 && picture.meta.frameHeight > 0) {
        const float aspect =
            static_cast<float>(picture.meta.frameWidth) / static_cast<float>(picture.meta.frameHeight);
        const float w = rect.x1 - rect.x0;
        const float h = rect.y1 - rect.y0;
        const float cx = (rect.x0 + rect.x1) * 0.5f;
        const float cy = (rect.y0 + rect.y1) * 0.5f;
        // The largest centred rect of the frame's shape: a 32x16 frame (aspect 2) in 100x100 gets
        // min(100, 200) = 100 by 50, with 25 left free above and below.
        const float fw = std::min(w, h * aspect);
        const float fh = fw / aspect;
        target = {cx - fw * 0.5f, cy - fh * 0.5f, cx + fw * 0.5f, cy + fh * 0.5f};
    }
    const Mapping m{target, t0, t1};
    switch (image.type) {
        case Image::Type::Sliced:
            if (picture.meta.sliced() && !picture.placeholder) {
                addSliced(list, picture.page, picture.meta, t0, t1, target, borderScale, color);
                return;
            }
            // Without a border, or with the placeholder, a sliced image falls through to the plain
            // stretched quad at the end.
            break;
        case Image::Type::Filled:
            if (image.fillAmount <= 0.f) return;
            if (image.fillMethod == Image::FillMethod::Radial360) {
                addRadialFill(list, picture.page, image, m, color);
            } else {
                addLinearFill(list, picture.page, image, m, color);
            }
            return;
        case Image::Type::Simple:
            break;
    }
    list.addRect(picture.page, {target.x0, target.y0}, {target.x1, target.y1}, t0, t1, color);
}

}  // namespace engine
