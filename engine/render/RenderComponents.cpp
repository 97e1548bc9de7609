/*
 * Binds component names and field names to C++ types and member pointers in the component
 * registry. The strings are independent of the members: renaming a member leaves its key as it
 * was, while changing a string changes the name the registry knows.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

namespace engine {

void registerRenderComponents() {
    // The strip frame and the material are left out: they are state set while running, the frame
    // by the animator.
    ComponentRegistry::add<Sprite>("Sprite")
        .field("sprite", &Sprite::sprite)
        .field("sortingLayer", &Sprite::sortingLayer)
        .field("sortingOrder", &Sprite::sortingOrder)
        .field("color", &Sprite::color)
        .field("alpha", &Sprite::alpha)
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY)
        .field("pixelsPerUnit", &Sprite::pixelsPerUnit);
    ComponentRegistry::add<SpriteMask>("SpriteMask")
        .field("color", &SpriteMask::color)
        .field("alpha", &SpriteMask::alpha);
    ComponentRegistry::add<Animator>("Animator")
        .field("states", &Animator::states)
        .field("clips", &Animator::clips)
        .field("fps", &Animator::fps)
        .field("once", &Animator::once)
        .field("triggers", &Animator::triggers)
        .field("bools", &Animator::bools)
        .field("exits", &Animator::exits)
        .field("speed", &Animator::speed);
    // The view shake isn't registered, so it keeps its zero default until code sets it.
    ComponentRegistry::add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
    // The outline width and its colour are separate fields; a width of 0 makes the renderer skip
    // the rim whatever the colour.
    ComponentRegistry::add<WorldText>("WorldText")
        .field("text", &WorldText::text)
        .field("fontSize", &WorldText::fontSize)
        .field("color", &WorldText::color)
        .field("alpha", &WorldText::alpha)
        .field("sortingOrder", &WorldText::sortingOrder)
        .field("outline", &WorldText::outline)
        .field("outlineColor", &WorldText::outlineColor);
}

}  // namespace engine
