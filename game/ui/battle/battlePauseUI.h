#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// The pause panel: the owned weapons ("abiLay/Image0".."3") and passives ("passLay/Image0".."3"), each
// with its icon ("Image") and level ("Text"), and the hero's attributes in the "valueText" of the
// lines of "attLay". Tapping the background "mask" resumes; "logoutBtn" leaves the battle, which
// opens the end panel with the battle still paused.
class battlePauseUI : public engine::Component {
public:
    static constexpr int kSlots = 4;

    engine::Handle<engine::Button> mask;
    engine::Handle<engine::Image> musicImage;  // found; no behaviour yet
    engine::Handle<engine::Image> soundImage;
    engine::Handle<engine::Image> voiceImage;
    engine::Handle<engine::Button> logoutBtn;
    engine::EntityRef abiLay;
    engine::EntityRef passLay;
    engine::EntityRef attLay;
    bool isInit = false;

    void awake() override;

    // Pauses the battle and shows the panel filled from the build and the hero.
    void showDetail();
    // Resume.
    void logoutLayCab();
    // Leave the battle.
    void logoutBattleCab();

private:
    void init();
    void fillOwned();
    void fillAttributes();
};

}  // namespace game
