/*
 * Starts one endless tween that swings the background panel sideways from where the template
 * placed it, and does nothing if the panel is missing.
 */
#include "game/battle/map4BgPrefab.h"

#include "engine/core/World.h"

namespace game {

void map4BgPrefab::start() {
    engine::Entity* panel = entity().find("Canvas/Panel");
    if (panel == nullptr) return;
    // The callback keeps a ref and not the pointer, because the tween outlives this method and the
    // panel may be destroyed meanwhile.
    engine::EntityRef target = panel->ref();
    swing = engine::World::current()
                .tweens()
                .value(panel->localPosition().x, kSwingX, kSwingSeconds,
                       [target](float x) {
                           if (engine::Entity* e = target.get()) {
                               // Reads the position afresh so that only x is driven and y and z
                               // stay free for others.
                               engine::Vec3 p = e->localPosition();
                               e->setLocalPosition({x, p.y, p.z});
                           }
                       })
                .setLoops(-1, engine::LoopType::Yoyo)
                .setRealtime()
                .setOwner(panel->ref());
}

}  // namespace game
