#pragma once

#include <memory>

#include "engine/app/App.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

// The first scene with a running battle, without a server: the tables are loaded, the start reply is
// played with a reply of our own (every weapon and passive unlocked, no talents), and the wave
// schedule can be switched off so that the horde stays the size it was given.
class BattleScene {
public:
    BattleScene(int heroId, int mapId, bool waves);
    ~BattleScene();

    engine::App app;
    std::unique_ptr<engine::PhysicsWorld> physics;

    // `count` monsters of the map's first kinds, evenly spread over a disc of radius 50 around the
    // hero (every one within the collider range), taken from the pools as the wave director does.
    void spawnHorde(int count);
    // Every monster back to its pool, the hero back at the origin.
    void returnHorde();
    // The hero takes no damage, so that a benchmark never ends the battle.
    void makeHeroImmune();
    int alive() const;
};

}  // namespace bench
