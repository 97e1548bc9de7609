#pragma once

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "game/frame/Singleton.h"

namespace engine {
class Collider;
class Entity;
}  // namespace engine

namespace game {

// What weapon entities ask of the running battle: an inactive entity of a named pool, and the kill
// count. The battle implements it and installs it while its pools exist.
class WeaponBattle {
public:
    virtual ~WeaponBattle() = default;
    // The first inactive entity of the pool (grown when all are busy), or nullptr when the pool is
    // unknown or has no template. The caller activates it.
    virtual engine::Entity* takeFromPool(std::string_view poolName) = 0;
    // Monsters slain in this battle so far.
    virtual int killCount() const = 0;
};

// Kinds of broken weapon set-up, each told once per weapon id.
enum class WeaponFault { NoBehaviour, NoPool, NoComponent, NoStats, NoOwner, MissingChild, NoTemplate };

// The weapons' shared state: the installed battle, the faults already told, and the buffer every
// target query reuses (so that aiming allocates nothing once warm).
class WeaponServices : public Singleton<WeaponServices> {
public:
    WeaponBattle* battle = nullptr;
    std::vector<engine::Collider*> found;

    // Installs the battle (nullptr: none) and forgets the faults told in the one before.
    void install(WeaponBattle* newBattle);
    // True the first time this fault is seen for this weapon id; logs it then.
    bool report(int abilityId, WeaponFault fault, std::string_view detail = {});

private:
    std::set<std::pair<int, WeaponFault>> told_;
};

}  // namespace game
