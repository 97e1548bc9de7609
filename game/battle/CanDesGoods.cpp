/*
 * Turns a weapon's touch into a broken object and perhaps a pickup in its place.
 */
#include "game/battle/CanDesGoods.h"

#include "engine/core/Entity.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/gameManager.h"

namespace game {

void CanDesGoods::touched(engine::Entity& other) {
    // Breaking deactivates the object, so a second touch in the same step stops here and leaves no
    // second pickup.
    if (!entity().activeInHierarchy()) return;
    if (!other.compareTag("ability") && !other.compareTag("ability Multi Hit")) return;
    int propId = gameManager::Instance != nullptr ? gameManager::Instance->countDropPropId() : 0;
    if (propId != 0 && ObjectPool::Instance != nullptr) {
        if (engine::Entity* prop = ObjectPool::Instance->GetPropObject(propId)) {
            prop->setPosition(entity().position());
            prop->setActive(true);
        }
    }
    // Runs even when no pickup was chosen or available.
    entity().setActive(false);
}

}  // namespace game
