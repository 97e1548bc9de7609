/*
 * Ties the battle's component classes to the names templates use for them, so that a template can
 * create a component by name and fill the members exposed here.
 */
#include "game/battle/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/CanDesGoods.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GenerateMap.h"
#include "game/battle/Player.h"
#include "game/battle/Prop.h"
#include "game/battle/SingleMap.h"
#include "game/battle/dmgText.h"
#include "game/battle/map4BgPrefab.h"
#include "game/skills/Partner.h"

namespace game {

void registerWorldComponents() {
    using engine::ComponentRegistry;
    // The string is the key a template uses and the member pointer is where its value lands, so
    // the C++ member may be renamed freely but the string may not.
    ComponentRegistry::add<Player>("Player").field("Speed", &Player::Speed).field("maxHp", &Player::maxHp);
    ComponentRegistry::add<EnemyController>("EnemyController")
        .field("monsterId", &EnemyController::monsterId);
    ComponentRegistry::add<GenerateMap>("GenerateMap");
    ComponentRegistry::add<SingleMap>("SingleMap");
    ComponentRegistry::add<map4BgPrefab>("map4BgPrefab");
    ComponentRegistry::add<Prop>("Prop")
        .field("getRange", &Prop::getRange)
        .field("baseRadius", &Prop::baseRadius);
    ComponentRegistry::add<CanDesGoods>("CanDesGoods");
    ComponentRegistry::add<dmgText>("dmgText");
    ComponentRegistry::add<Partner>("Partner");
}

}  // namespace game
