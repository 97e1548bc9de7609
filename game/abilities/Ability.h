#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"
#include "game/abilities/AbilityDetailData.h"
#include "game/abilities/WeaponServices.h"

namespace engine {
class Entity;
}

namespace game {

class WeaponOwner;
struct WeaponEntry;

// Which stats an attack copies beyond damage, weapons_num, flay and ending.
struct CopiedStats {
    bool criticalAndKnockBack = true;  // twohurt (as percent points) and hou
    bool hitInterval = false;          // hurtand, for the weapons that hit again while touching
};

// Base of every weapon entity: the snapshot of one attack that a monster reads when the entity's
// collider touches it (damage, critical chance, knock-back), and the hit count that ends the entity.
// The owner's firing loop takes the entity from its pool and calls one of the logic forms (see
// WeaponTable); each weapon overrides the form it is fired with (and keeps the others visible with
// `using Ability::logic;`). The base forms do nothing, so an id without a weapon behaviour never fires.
// The steps every weapon shares (the owner's stats, the damage roll, the copied stats, the size,
// drawing the next shot from the pool, going back to it) live here, once.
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

    // Damage of one attack: ceil(exAtk + (r + hero-talent ATK) x (1 + passive and account-talent
    // percentage_ATK)), r uniform in [minAtk, maxAtk + 1].
    static float rollDamage(const AbilityDetailData& stats);
    // The weapon's size: the record's weapon_range + the hero-talent weapon_range.
    static float rangeOf(const AbilityDetailData& stats);

protected:
    // The owner's component, or nullptr when the owner is gone or is no WeaponOwner.
    WeaponOwner* owner() const;
    // The owner's position; this entity's own when the owner is gone.
    engine::Vec3 ownerPosition() const;
    // The owner's stats, or nullptr after telling the fault once (the guards, which have no pool).
    const AbilityDetailData* statsOrReport();
    // The owner's stats, or nullptr after telling the fault once and going back to the pool.
    const AbilityDetailData* statsOrReturn();
    // damage, weapons_num (with the hero-talent weapons_num), flay, ending and what `what` names.
    void copyStats(const AbilityDetailData& stats, CopiedStats what = {});
    void setUniformScale(float scale);
    // The named child, or nullptr after telling the fault once (the caller then gives up the shot).
    engine::Entity* requiredChild(std::string_view name);
    // Deactivates the entity: it is free in its pool again and its sequences end.
    void returnToPool();
    // A shot of the same attack: an entity of this weapon's pool with the same owner, activated. Its
    // logic is the caller's to call. nullptr (told once) when the pool cannot give one.
    Ability* nextFromPool();
};

// Takes an entity of the weapon's pool for `owner`, sets player and onwerId, and activates it; the
// caller then calls its logic. nullptr, told once per weapon, when the pool is missing, empty or
// hands out an entity without a weapon component (which then stays inactive).
Ability* launchFromPool(const WeaponEntry& weapon, engine::EntityRef owner, int onwerId);

}  // namespace game
