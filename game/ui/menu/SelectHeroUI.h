#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/ReplyRecords.h"
#include "game/data/HeroClass.h"

namespace game {

class MainCtrl;

// The hero screen: one row per hero of the table, owned ones in colour, closed ones locked; the
// selected hero's skill levels, trait, weapon and figure; and its purchase area: start when owned,
// the price and the unlock button when it may be bought (greyed while the gold is short), a video
// try when it is not owned.
class SelectHeroUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/portraitItem";

    engine::EntityRef content;
    engine::Handle<engine::Text> selectDesc;
    engine::EntityRef startBtn;
    engine::EntityRef unLockBtn;
    engine::EntityRef unLockDisableBtn;
    engine::EntityRef coin;
    engine::Handle<engine::Text> coinNum;
    engine::EntityRef adBtn;
    engine::EntityRef skillLevels;
    engine::Handle<engine::Text> skillName;
    engine::Handle<engine::Image> weaponIcon;
    engine::Handle<engine::Image> heroIcon;
    engine::Handle<engine::Text> skillDesc;
    std::optional<HeroClass> curHero;

    void OnInit(MainCtrl& mainCtrl);
    void ShowHero();
    void ShowHeroInfo(const HeroClass& hero);
    void SetPortraitState(bool isBuy, bool isOpen, int price);
    void setUpdateHeroState(const HeroNetData& roleData);
    void Confirm();
    void buyCab();
    void ShowAd();
    void Close();
    void update() override;

private:
    void SetRowLook(engine::Entity& row, int heroId, const HeroNetData* role);
    MainCtrl* ctrl_ = nullptr;
};

}  // namespace game
