#pragma once

#include <memory>
#include <optional>

#include "game/data/SpecialSkillClass.h"

namespace game {

class SpecialSkillOwner;

// One special attack of a monster: a timer that fires Handler every `cold` seconds, at most
// `skillCount` times (-1: unlimited). Used as is for table ids of no kind, which fire without effect.
class SpecialSkillBase {
public:
    SpecialSkillBase(const SpecialSkillClass& record, SpecialSkillOwner* monster, float firstDelay,
                     int count);
    virtual ~SpecialSkillBase() = default;

    float skillCD = 0.f;
    float firstCD = 0.f;
    int skillCount = -1;
    int curCount = 0;
    std::optional<SpecialSkillClass> config;
    SpecialSkillOwner* owner = nullptr;
    bool Active = false;

    // The record; logs when it is missing.
    const SpecialSkillClass* skillConfig() const;
    int id() const { return config ? config->id : 0; }

    void StartSkill();
    void PauseSkill();
    void OnUpdate();
    void SetCD(float cd) { skillCD = cd; }

    virtual void Handler() {}
};

// The volley: `num` bullets, 0.4 s apart, each aimed at where the hero is at its launch.
class ContinueBullet : public SpecialSkillBase {
public:
    using SpecialSkillBase::SpecialSkillBase;
    void Handler() override;
};

// The fan: `count` bullets `angleOffset` degrees apart, centred on the hero, growing and speeding up.
class SectorBullet : public SpecialSkillBase {
public:
    using SpecialSkillBase::SpecialSkillBase;
    int count = 4;
    int angleOffset = 10;
    void Handler() override;
};

// The beam across the screen at the hero's height (or the monster's, for an ordinary monster).
class Beam : public SpecialSkillBase {
public:
    using SpecialSkillBase::SpecialSkillBase;
    int count = 4;        // kept with the record layout; the beam does not read it
    int angleOffset = 3;  // likewise
    void Handler() override;
};

// The skill of the kind the id selects.
std::unique_ptr<SpecialSkillBase> makeSpecialSkill(const SpecialSkillClass& record,
                                                   SpecialSkillOwner* monster, float firstDelay, int count);

}  // namespace game
