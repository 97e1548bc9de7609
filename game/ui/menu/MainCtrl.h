#pragma once

#include <string>

#include "engine/core/EntityRef.h"

namespace game {

class MainUI_Test;
class MakeNameUI;
class SelectHeroUI;
class SelectLevelUI;
class SelectItemUI;

// The controller of everything outside a battle. The entry component calls OnInit once the login
// reply filled the profile, and again each time the menu scene is loaded after a battle. It opens the
// screens, fetches their data from the game server and applies the replies: gold and ownership change
// only from a reply, and a refused, unreadable or lost reply changes nothing and tells the player why.
class MainCtrl {
public:
    static MainCtrl& Instance();

    engine::Handle<MainUI_Test> mainUI;
    engine::Handle<MakeNameUI> makeNameUI;
    engine::Handle<SelectHeroUI> selectHeroUI;
    engine::Handle<SelectLevelUI> selectLevelUI;
    engine::Handle<SelectItemUI> selectItemUI;

    // Plays the menu music, builds the main screen and asks for a nickname when none is set.
    void OnInit();
    void CreateMainUI();
    void CheckNickName();
    void ShowMoney();
    void ShowName();
    void AgeLimit();
    void ShowPrivacy();
    // The screens of the portrait, settings, achievements, collection and ranking buttons are not in
    // the game yet: their buttons say so.
    void NotOpenYet();
    // The mail screen, its list asked of the server.
    void Mail();

    void StartGame();
    void GetHeroList();
    void CreateSelectHeroUI();
    void SelectHeroConfirm(int id);
    void GetMapList();
    // Called by the map screen after it closed itself: hands hero and map to the battle controller.
    void SelectLevelConfirm(int mapId);
    void SelectItem();
    void CreateSelectItemUI();
    void GetTalentList();

    void SendBuyHero(int id);
    void SendBuyTalent(int talentId);
    void SendResetTalent();

private:
    MainCtrl() = default;
};

}  // namespace game
