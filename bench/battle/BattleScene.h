#pragma once

#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

// `count` points evenly spread over a disc of radius 50 around the origin (a sunflower spiral: even
// density, deterministic, nobody on top of anybody), so every monster is inside the collider range.
std::vector<engine::Vec2> hordeOffsets(int count);

// The first scene with a running battle, without a server: the tables are loaded, the start reply is
// played with a reply of our own (every weapon and passive unlocked, no talents), and the wave
// schedule can be switched off so that the horde stays the size it was given.
class BattleScene {
public:
    BattleScene(int heroId, int mapId, bool waves);
    ~BattleScene();

    engine::App app;
    std::unique_ptr<engine::PhysicsWorld> physics;

    // `count` monsters of the map's first kinds at hordeOffsets(count) around the hero, taken from
    // the pools as the wave director does.
    void spawnHorde(int count);
    // Every monster back to its pool, the hero back at the origin.
    void returnHorde();
    // The hero takes no damage, so that a benchmark never ends the battle.
    void makeHeroImmune();
    int alive() const;
};

}  // namespace bench
