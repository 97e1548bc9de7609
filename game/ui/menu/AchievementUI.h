#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MainCtrl;

// The achievement screen: every achievement of the table with its goal and picture, those the
// player has reached marked; the one looked at shows its reward.
class AchievementUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/AchievementItem";

    engine::EntityRef content;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Text> descText;
    int checkId = 0;

    void OnInit(MainCtrl& mainCtrl);
    void ShowAchList();
    void checkCab(int index);
    void checkOneAch();
    void Close();
};

}  // namespace game
