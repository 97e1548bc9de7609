#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MapClass.h"

namespace game {

class MainCtrl;

// The map screen: one row per map of the table, the maps the player may not play yet in grey. The
// start button takes presses only on an unlocked map; a locked one may be played once by a video.
class SelectLevelUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/LevelItem";

    engine::EntityRef content;
    engine::Handle<engine::Text> levelName;
    engine::Handle<engine::Button> startBtn;
    engine::EntityRef adBtn;
    std::optional<MapClass> curMap;

    void OnInit(MainCtrl& mainCtrl);
    void ShowLevel();
    void ShowLevelInfo(const MapClass& map);
    static bool isGetMap(int id);
    void Confirm();
    void ShowAd();
    void Close();
    void update() override;

private:
    MainCtrl* ctrl_ = nullptr;
};

}  // namespace game
