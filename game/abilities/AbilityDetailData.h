#pragma once

namespace game {

// The current stats of one owned weapon. One record per weapon; each new level is applied to it once,
// so the stats of level n are levels 1, 2, ..., n applied in order.
class AbilityDetailData {
public:
    int abilityId = 0;
    int abilityLV = 0;
    float minAtk = 0.f;
    float maxAtk = 0.f;
    float coolTime = 0.f;  // before cool-down bonuses
    float hurtand = 0.f;   // seconds between hits of a lasting contact
    float twohurt = 0.f;   // critical chance as a fraction
    float ending = 0.f;    // seconds one attack lasts
    float hou = 0.f;       // knock-back distance
    float flay = 0.f;      // projectile speed
    int hitNum = 0;        // hits after which one projectile ends
    float exAtk = 0.f;     // flat damage from level-ups
    int weapons_num = 0;
    float weapon_range = 0.f;
    float curTime = 0.f;  // seconds since the last attack; the firing loops own it

    // Applies level `lv` of weapon `id`: level 1 sets the base stats from the record, a later level adds
    // its own steps. A level above the record's lvmax (or a weapon without a record) only sets the id
    // and level. Content errors are logged and leave the stats as they were.
    void upLv(int id, int lv);
};

}  // namespace game
