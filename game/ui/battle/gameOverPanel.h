#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/StatisticsManager.h"

namespace game {

// The end panel. Before it shows, the battle's statistics are closed and the report is sent (once).
// Page 1 ("panel1"): the result, the pickups collected, the weapons and passives held and the partners
// that joined, each list a copy per entry of its hidden item template; "panel1/nextBtn" turns to page
// 2 ("panel2"): seconds survived, gold, level, kills, the map's name and one line per weapon with its
// damage, seconds held and damage per second. "panel2/restartBtn" leaves: the statistics are cleared
// and the first scene is loaded again.
class gameOverPanel : public engine::Component {
public:
    static constexpr const char* kPropItem = "Prefabs/Base/EndPropItem";
    static constexpr const char* kEquipItem = "Prefabs/Base/EndEquipItem";
    static constexpr const char* kPartnerItem = "Prefabs/Base/EndPartnerItem";
    static constexpr const char* kWispItem = "Prefabs/Base/EndWispItem";

    engine::EntityRef panel1;
    engine::EntityRef panel2;
    engine::EntityRef propCont;
    engine::EntityRef equipCont;
    engine::EntityRef partnerCont;
    engine::EntityRef propItem;
    engine::EntityRef equipItem;
    engine::EntityRef partnerItem;
    engine::Handle<engine::Button> nextBtn;
    engine::Handle<engine::Text> timeText;
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Text> lvText;
    engine::Handle<engine::Text> killText;
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Button> restartBtn;
    engine::Handle<engine::Text> titleText;
    engine::EntityRef wispCont;
    engine::EntityRef wispItem;

    void awake() override;

    // Closes the statistics and sends the report; a second call sends nothing.
    void showDetail();
    void nexCab();
    void ReStart();

    // Seconds a weapon counts as held: at least 1. Damage per second in whole points.
    static int secondsHeld(const WispSdata& w);
    static int damagePerSecond(const WispSdata& w);

private:
    void fillPage1();
    bool isSent_ = false;
    bool isLeaving_ = false;
    bool page2Filled_ = false;
};

}  // namespace game
