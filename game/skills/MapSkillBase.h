#pragma once

namespace game {

enum class MapSkillType : int { none = 0, shoe = 1, element = 2 };

// Stand-in until the map skills are built: it keeps what the wave director gives it, and neither
// counts its cool-down nor fires.
class MapSkillBase {
public:
    MapSkillBase(MapSkillType type, float cd, bool firstCd, float value)
        : skillType(type), skillCD(cd), curCD(firstCd ? cd : 0.f), value(value) {}
    virtual ~MapSkillBase() = default;

    MapSkillType skillType;
    float skillCD;
    float curCD;
    float value;

    virtual void OnUpdate() {}
    virtual void CheckPlay() {}
};

}  // namespace game
