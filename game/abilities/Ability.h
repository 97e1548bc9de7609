#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "game/abilities/AbilityDetailData.h"

namespace engine {
class Entity;
}

namespace game {

// Base of every weapon entity: the snapshot of one attack that a monster reads when the entity's
// collider touches it (damage, critical chance, knock-back), and the hit count that ends the entity.
// The owner's firing loop takes the entity from its pool and calls one of the logic forms (see
// WeaponTable); each weapon overrides the form it is fired with (and keeps the others visible with
// `using Ability::logic;`). The base forms do nothing, so an id without a weapon behaviour never fires.
class Ability : public engine::Component {
public:
    int abilityId = 0;
    int abilityLV = 0;     // read only by the guarding weapons
    float damage = 5.f;    // of one hit
    float coolTime = 0.f;  // not used: the cool-down lives in the stats record
    std::string abilityName;
    std::string abilityContent;
    int weapons_num = 0;       // shots of one attack
    int curHitNum = 0;         // hits counted so far
    float flay = 0.f;          // travel speed
    float ending = 0.f;        // life of the attack in seconds
    float hurtand = 0.f;       // seconds between repeated hits of a lasting contact
    float twohurt = 0.f;       // critical chance in percent points
    float hou = 0.f;           // knock-back distance
    engine::EntityRef player;  // the owner: the hero or a partner
    int onwerId = 0;           // 0 for the hero's attacks, else the owning partner's hero id

    // The weapon component on `entity` or on its nearest ancestor that has one; nullptr when none.
    static Ability* of(engine::Entity& entity);

    void setOnwer(int id) { onwerId = id; }
    void dealData(int lv) { abilityLV = lv; }
    // One hit: after the owner's record's hitNum hits the entity returns to its pool. The guarding
    // weapons (7, 8, 23) never end by hits.
    void updateHitNum();
    // The owner's stats record for this weapon: the hero's in AbilityManager, a partner's from its
    // WeaponOwner component; nullptr when there is none.
    const AbilityDetailData* ownerStats() const;

    virtual void logic() {}
    virtual void logic(int /*curSortId*/) {}
    virtual void logic(int /*curSortId*/, int /*secondId*/) {}
    virtual void logic(int /*curSortId*/, float /*time*/, engine::Vec3 /*position*/) {}

    void onDisable() override;
};

}  // namespace game
