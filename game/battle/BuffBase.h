#pragma once

#include "game/battle/BuffType.h"

namespace game {

// One timed effect: its kind, the seconds left and its strength.
class BuffBase {
public:
    BuffBase() = default;
    BuffBase(BuffType type, float time, float value) : buffType(type), time(time), value(value) {}

    BuffType buffType = BuffType::FrozenMove;
    float time = 0.f;  // seconds left
    float value = 0.f;

    float ContinueTime() const { return time; }
    float Value() const { return value; }

    void OnInit(BuffType type, float seconds) {
        buffType = type;
        time = seconds;
    }
    void AddTime(float t) { time += t; }
    // Counts the frame's game time down; once below zero the kind is queued for removal.
    void OnUpdate();
};

}  // namespace game
