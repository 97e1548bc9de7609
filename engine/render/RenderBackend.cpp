/*
 * Holds the one active backend for the whole program and works out where a strip's frame lies in
 * its page.
 */
#include "engine/render/RenderBackend.h"

#include "engine/render/NullRenderBackend.h"

namespace engine {
namespace {
std::unique_ptr<RenderBackend>& backend() {
    // Created on first use, so active() has a backend even before setActive() is called.
    static std::unique_ptr<RenderBackend> active = std::make_unique<NullRenderBackend>();
    return active;
}
}  // namespace

void SpriteImage::frameRect(int frame, Vec2& t0, Vec2& t1) const {
    const int frames = meta.frames > 0 ? meta.frames : 1;
    // C++ remainders keep the sign, hence the second step: frame -1 of 4 gives -1, then 3, the
    // last frame.
    const int index = ((frame % frames) + frames) % frames;
    t0 = {origin.x + static_cast<float>(index * meta.frameWidth), origin.y};
    t1 = {t0.x + static_cast<float>(meta.frameWidth), origin.y + static_cast<float>(meta.frameHeight)};
}

RenderBackend& RenderBackend::active() {
    return *backend();
}

void RenderBackend::setActive(std::unique_ptr<RenderBackend> b) {
    // The previous backend is destroyed here, so references taken from it must not be used
    // afterwards.
    backend() = b ? std::move(b) : std::make_unique<NullRenderBackend>();
}

}  // namespace engine
