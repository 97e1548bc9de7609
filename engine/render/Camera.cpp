/*
 * Tracks the enabled cameras and converts between screen pixels and world units for an
 * orthographic view centred on the entity. Both conversions use the one scale from
 * unitsPerPixel().
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

// The camera enabled longest is the main one; disabling and re-enabling it puts it behind the
// others.
Camera* Camera::main() {
    return cameras().empty() ? nullptr : cameras().front();
}

Camera::~Camera() {
    std::erase(cameras(), this);  // a camera torn down with its world may skip onDisable
}

void Camera::onEnable() {
    cameras().push_back(this);
}

void Camera::onDisable() {
    std::erase(cameras(), this);
}

float Camera::unitsPerPixel() const {
    const Vec2 size = RenderBackend::active().outputSize();
    // orthographicSize is half the view's height: 5 on a 1000 pixel high output gives 0.01 units
    // per pixel.
    return size.y > 0.f ? 2.f * orthographicSize / size.y : 0.f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = RenderBackend::active().outputSize();
    const float k = unitsPerPixel();
    const Vec3 eye = entity().position();
    return {eye.x + (screen.x - size.x * 0.5f) * k, eye.y + (screen.y - size.y * 0.5f) * k, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = RenderBackend::active().outputSize();
    const float k = unitsPerPixel();
    const Vec3 eye = entity().position();
    // An output without height has scale 0, which must not be divided by.
    if (k <= 0.f) return {};
    return {(world.x - eye.x) / k + size.x * 0.5f, (world.y - eye.y) / k + size.y * 0.5f, world.z - eye.z};
}

}  // namespace engine
