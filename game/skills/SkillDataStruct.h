#pragma once

namespace game {

// A hero skill's numbers at its level; copied whenever it is handed on.
struct SkillDataStruct {
    int skillId = 0;
    int skillLV = 0;
    float minAtk = 0.f;
    float maxAtk = 0.f;
    float hurtand = 0.f;
    float twohurt = 0.f;
    float ending = 0.f;
    float hou = 0.f;
    float flay = 0.f;
    float abandon = 0.f;
    int weapons_num = 0;
    float weapon_range = 0.f;
    float curTime = 0.f;
    float exAtk = 0.f;
    bool isStart = false;
};

}  // namespace game
