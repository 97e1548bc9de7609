#pragma once

#include <cstdint>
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
    // the pools as the wave director does. Durable ones outlive any number of hits, so that a horde
    // under fire keeps its size (and drops nothing).
    void spawnHorde(int count, bool durable = false);
    // Everything the pools handed out back in them, the hero back at the origin.
    void returnHorde();
    // The hero takes no damage, so that a benchmark never ends the battle; not even a laurel ends it.
    void makeHeroImmune();
    int alive() const;

    // The hero owns every weapon id of the weapon table at its record's top level, granted as the
    // development runs grant them: base and evolved forms at once, more than one battle can hold. The
    // guards stay on the hero.
    void ownEveryWeapon();
    // The hero owns nothing that fires: the guards put away, every weapon dropped (its starting one
    // too, so that no monster dies and the horde keeps its size), partners sent away, skills closed.
    void ownNoWeapon();
    // The first prepared partner joins the hero and is out, firing its weapon; false when the battle
    // prepared none. ownNoWeapon sends it away again.
    bool bringPartnerOut();
    // The hero's special skill fires, and the partner's with it, as after enough kills.
    void playSkill();
    // Every named pool (weapons, damage numbers, hurt effects) grown by `fraction` of its size, so that
    // a new peak of entities out at once, which chance brings now and then, finds one ready.
    void padPools(double fraction);
    // Weapon entities handed out by the pools so far: one per shot, follow-up and volley member.
    static uint64_t shotsFired();
};

}  // namespace bench
