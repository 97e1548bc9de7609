#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Math.h"

#include "engine/ui/Text.h"
#include "game/data/MapClass.h"

namespace game {

class Player;
class BattleScreen;
struct StartBattleReply;

// Runs one battle: asks the server for it, plays the start reply, then drives the clock, the hero's
// experience and level, gold, kills, the special skill's charge and what breakables drop. It sits in
// the first scene with the menus; the world stands still (time scale 0) until a battle starts.
class gameManager : public engine::Component {
public:
    static gameManager* Instance;

    static constexpr int kBattleSeconds = 840;
    static constexpr float kSkillSeconds = 5.f;

    int level = 1;
    float experience = 0.f;
    float maxExperience = 0.f;
    engine::EntityRef StartPanel;
    engine::EntityRef HeroSkillPanel;
    engine::EntityRef player;
    engine::Handle<engine::Text> playTimeText;
    int destroyEnemyCnt = 0;
    int oneGameGoldNum = 0;
    int gameTime = 0;
    float gameTimer = 0.f;
    int skillMonsterNum = 4000;
    engine::EntityRef MapGrid;
    engine::EntityRef battleUI;
    int heroId = 0;
    bool isSkilling = false;
    float skillingTime = 0.f;
    std::map<int, engine::EntityRef> joyDic;  // joystick entities by slot: 0 the hero's, 1 a partner's
    bool isSendNet = false;
    bool isGameOver = false;  // the battle was won, lost or left; it ends only once
    MapClass curMapDB;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void GameStart();
    // A development battle started later in its schedule: the clock shows `second` and the waves go on
    // from the minute that holds the next second.
    void startAt(int second);
    void sendGameStart();
    void setCurMaxExp();
    void levelUp(float expAmount);
    void addGold(int goldNum);
    void destroyEnemyCount();
    void addSkillNum();
    int countDropPropId();
    void playTime();
    void spawn();
    // Ends the battle however it ended (time, boss, defeat, leaving): the world stops, the end panel
    // opens and the report goes out once, and no buff or formation runs on into the next battle.
    void gameOver();
    engine::Vec3 ranPos();

    // The hero's and the battle screen's components, or nullptr.
    Player* playerLogic() const;
    BattleScreen* battleUILogic() const;

    // The start reply, from its success flag on (the battle start sequence).
    void onStartReply(bool success, const StartBattleReply& reply, const nlohmann::json* data);

private:
    void showClock();
    // A start that did not come about (no reply, refused, or a map the tables lack): the player is
    // told why and may ask again.
    void startFailed(std::string reason);
    int skillNeeds() const;
    void showSkillText() const;
    void showLvText() const;
};

}  // namespace game
