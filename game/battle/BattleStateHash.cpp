/*
 * Folds the state of the running battle into one 64-bit number, so that two runs can be compared
 * by a single value. battleStateHash walks the hero and then the monster pools, feeding each value
 * into one Fnv1a whose state carries over from value to value. The order of the reads is therefore
 * part of the result.
 */
#include "game/battle/BattleStateHash.h"

#include <cstring>

#include "engine/core/Entity.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/Player.h"
#include "game/battle/gameManager.h"

namespace game {
namespace {

class Fnv1a {
public:
    void add(uint32_t bits) {
        // Taken low byte first by shifting, so the result does not depend on the machine's byte
        // order.
        for (int i = 0; i < 4; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    // Hashes the bit pattern, so a difference in the last bit shows and 0.0 differs from -0.0.
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace

uint64_t battleStateHash() {
    gameManager* gm = gameManager::Instance;
    if (gm == nullptr || ObjectPool::Instance == nullptr) return 0;
    Fnv1a hash;
    if (engine::Entity* hero = gm->player.get()) {
        hash.add(hero->position().x);
        hash.add(hero->position().y);
        if (const Player* player = hero->getComponent<Player>()) hash.add(player->curHp);
    }
    for (const auto& [id, list] : ObjectPool::Instance->monsterPool) {
        hash.add(static_cast<uint32_t>(id));
        for (const engine::Entity* e : list) {
            hash.add(static_cast<uint32_t>(e->activeSelf()));
            // A pooled monster at rest counts only by its zero flag; its leftover position must
            // not matter.
            if (!e->activeSelf()) continue;
            hash.add(e->position().x);
            hash.add(e->position().y);
            if (const auto* monster = e->getComponent<EnemyController>()) hash.add(monster->curHp);
        }
    }
    return hash.value();
}

}  // namespace game
