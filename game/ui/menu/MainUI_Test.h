#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MainCtrl;

// The main screen: the player's portrait, name and gold, the buttons into every other screen, gold
// for a video (a few times a day) and two layers of clouds drifting on real time.
class MainUI_Test : public engine::Component {
public:
    static constexpr float adNumRefreshTimer = 60.f;  // seconds between redraws of the daily count

    engine::Handle<engine::Button> portraitFrame;
    engine::Handle<engine::Image> portrait;
    engine::Handle<engine::Button> ageLimit;
    engine::Handle<engine::Button> privacy;
    engine::Handle<engine::Button> adBtn;
    engine::Handle<engine::Text> adMoneyNum;
    engine::Handle<engine::Button> settingBtn;
    engine::Handle<engine::Button> startBtn;
    engine::Handle<engine::Button> achievementBtn;
    engine::Handle<engine::Button> selecItemBtn;
    engine::Handle<engine::Button> collectionBtn;
    engine::Handle<engine::Button> rankListBtn;
    engine::Handle<engine::Button> mailBtn;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> nickName;
    engine::EntityRef cloudMid;
    engine::EntityRef cloudFront;
    float curAdNumRefreshTimer = 0.f;

    void OnInit(MainCtrl& mainCtrl);
    void ShowCoin();
    void ShowName();
    void ShowAgeLimit();
    void ShowPortrait();
    void ShowAdState();
    void ShowBg();
    void update() override;

private:
    void AskCoinVideo();
    MainCtrl* ctrl_ = nullptr;
};

}  // namespace game
