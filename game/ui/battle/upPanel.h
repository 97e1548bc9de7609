#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The battle screen's top bar: level and experience bar, gold, kills, the skill's charge, the owned
// weapon and passive icons, and the button that opens the pause panel. Its parts are children found by
// name: "lvText", "goldText", "skillText", "DestroyEnemyCount", "soulBar", "abilityImage/0".."3",
// "passiveImage/0".."3" and "setBtn".
class upPanel : public engine::Component {
public:
    static constexpr int kSlots = 4;  // the upgrade model allows four weapons and four passives

    engine::Handle<engine::Text> lvText;
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Text> skillText;
    engine::Handle<engine::Text> DestroyEnemyCount;
    engine::Handle<engine::Image> soulBar;
    std::array<engine::Handle<engine::Image>, kSlots> abilityImage;
    std::array<engine::Handle<engine::Image>, kSlots> passiveImage;
    engine::Handle<engine::Button> setBtn;

    void awake() override;

    void setLvText(float curExp, float maxExp, int Lv);
    void setGoldText(int curNum);
    void setSkillText(int curNum);
    void destroyEnemyCount();
    void updateAbilityPanel();
    void setCab();
};

}  // namespace game
