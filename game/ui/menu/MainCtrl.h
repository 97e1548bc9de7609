#pragma once

#include <string>

#include "engine/core/EntityRef.h"

namespace game {

class MainUI_Test;
class MakeNameUI;
class SelectHeroUI;
class SelectLevelUI;
class SelectItemUI;
class SelectPortraitUI;
class CollectionUI;
class AchievementUI;
struct HeadImageData;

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
    engine::Handle<SelectPortraitUI> portraitUI;
    engine::Handle<CollectionUI> collectionUI;
    engine::Handle<AchievementUI> achievementUI;

    // Plays the menu music, builds the main screen and asks for a nickname when none is set.
    void OnInit();
    void CreateMainUI();
    void CheckNickName();
    void ShowMoney();
    void ShowName();
    void AgeLimit();
    void ShowPrivacy();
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

    void Portrait();
    void GetHeadImageList();
    void CreatePortraitUI();
    void Collection();
    void CreateCollectionUI();
    void GetColList();
    void Achievement();
    void CreateAchievementUI();
    void GetAchList();
    void RankList();
    // The ranking screen opens only with the ranking's reply.
    void GetRankList();
    void Setting();
    void CreateSettingUI();

    void SendBuyHero(int id);
    // Asks the player to confirm spending the portrait's price; only then is it bought.
    void BuyPortrait(const HeadImageData& curHead);
    void SendBuyPortrait(const HeadImageData& curHead);
    void UsePortrait(const HeadImageData& curHead);
    void SendUsePortrait(const HeadImageData& curHead);
    void SendBuyTalent(int talentId);
    void SendResetTalent();

private:
    MainCtrl() = default;
};

}  // namespace game
