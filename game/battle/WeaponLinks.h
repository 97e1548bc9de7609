#pragma once

#include "game/abilities/WeaponServices.h"

namespace game {

// The weapons' view of the running battle: the object pool's named pools and the controller's kill
// count, looked up on every call. Installed while an ObjectPool exists.
class WeaponLinks : public WeaponBattle {
public:
    engine::Entity* takeFromPool(std::string_view poolName) override;
    int killCount() const override;

    // The one instance the pool installs.
    static WeaponLinks& shared();
};

}  // namespace game
