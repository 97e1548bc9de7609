#pragma once

namespace game {

enum class MapSkillType : int { none = 0, shoe = 1, element = 2 };

// A map's own hazard or puzzle, made and driven by the wave director: a cool-down of `skillCD` seconds
// (counted from the start when `firstCd`) and a firing, Handler.
class MapSkillBase {
public:
    MapSkillBase(MapSkillType type, float cd, bool firstCd, float value)
        : skillType(type), skillCD(cd), curCD(firstCd ? cd : 0.f), value(value) {}
    virtual ~MapSkillBase() = default;

    MapSkillType skillType;
    float skillCD;
    float curCD;
    float value;

    float Value() const { return value; }

    // Every frame: counts the cool-down down.
    virtual void OnUpdate();
    virtual void Handler() {}
    // Fires when the cool-down is over.
    void CheckPlay();
};

}  // namespace game
