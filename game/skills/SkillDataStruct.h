#pragma once

namespace game {

// A hero skill's numbers at its level; copied whenever it is handed on.
struct SkillDataStruct {
    int skillId = 0;
    int skillLV = 0;  // 0 before the first level
    float minAtk = 0.f;
    float maxAtk = 0.f;
    float hurtand = 0.f;  // seconds between hits of a continuous contact
    float twohurt = 0.f;  // critical chance as a fraction
    float ending = 0.f;   // seconds; what it times differs per skill
    float hou = 0.f;      // knock-back distance
    float flay = 0.f;     // the record's speed value; no effect reads it
    int abandon = 0;
    int weapons_num = 0;
    float weapon_range = 0.f;  // range factor, 1 at level 1
    float curTime = 0.f;
    float exAtk = 0.f;  // added to every hit
    bool isStart = false;

    // First use only: the timer and the extra damage start at 0, before the first level.
    void init() {
        if (isStart) return;
        curTime = 0.f;
        exAtk = 0.f;
        isStart = true;
        skillLV = 0;
    }
};

}  // namespace game
