#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/ReplyRecords.h"

namespace engine {
class Entity;
}

namespace game {

class MainCtrl;

// The talent screen: one row per talent of the table with a frame per level and the bought levels
// marked; the selected talent's name, effect and the price of its next level. Buying is offered
// below the top level whatever the gold (the server refuses what the gold does not cover); a reset
// of every talent costs a video.
class SelectItemUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/SelectItem";
    static constexpr int kLevelFrames = 5;

    engine::EntityRef content;
    engine::Handle<engine::Button> resetBtn;
    engine::Handle<engine::Button> buyBtn;
    engine::EntityRef disableBuyBtn;
    engine::Handle<engine::Text> coinNum;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> descText;
    engine::EntityRef weaponFrame;
    engine::Handle<engine::Image> itemImage;
    int checkId = 0;
    std::vector<talentNet> talentList;

    void OnInit(MainCtrl& mainCtrl);
    void ShowTalentList(std::vector<talentNet> list);
    void checkCab(int index);
    void checkOne();
    void updateTalantBox();
    void refreshTalent(int id, int lv);
    void resetTalent();
    int getTalentLv(int id) const;
    void buyCab();
    void resetCab();
    void Close();
    void update() override;

private:
    void drawLevels(engine::Entity& row, int talentId, int lvmax) const;
    void showDetails();
    MainCtrl* ctrl_ = nullptr;
};

}  // namespace game
