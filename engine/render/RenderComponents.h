#pragma once

namespace engine {

// Makes Sprite, SpriteMask, Animator, Camera and WorldText known to templates.
void registerRenderComponents();

}  // namespace engine
