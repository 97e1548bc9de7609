#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/account/ReplyRecords.h"

namespace game {

class MainCtrl;

// The portrait screen: the portraits the server listed, owned ones in colour; the selected one's
// name and its state: in use, ready to use, or its price with the unlock button (greyed while the
// gold is short). Arrows step the selection along the list.
class SelectPortraitUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/portraitItem";

    engine::EntityRef selectPortrait;
    engine::EntityRef itemParent;
    engine::Handle<engine::Text> portraitName;
    engine::EntityRef useBtn;
    engine::EntityRef inUseBtn;
    engine::EntityRef unLockBtn;
    engine::EntityRef unLockDisableBtn;
    engine::EntityRef coin;
    engine::Handle<engine::Text> coinNum;
    engine::Handle<engine::Button> leftArrow;
    engine::Handle<engine::Button> rightArrow;
    std::optional<HeadImageData> curHead;

    void OnInit(MainCtrl& mainCtrl);
    // The profile's portrait list: the screen follows what the last reply put there.
    const std::vector<HeadImageData>& portraits() const;
    void ShowSelectPortrait();
    void ShowPortraitInfo(const HeadImageData& head);
    void SetPortraitState(bool isUse, bool isGet, int price);
    void SetArrowState();
    void LeftArrow();
    void RightArrow();
    void CloseSelectPortrait();

private:
    // Position of the selected portrait in the list, or none.
    std::optional<size_t> selectedIndex() const;
    void markRow(int id, bool shown);
    void hideState();
    void use();
    void unLock();
    MainCtrl* ctrl_ = nullptr;
};

}  // namespace game
