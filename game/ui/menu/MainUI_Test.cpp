/*
 * Fills the main screen from the profile and turns its buttons into calls. OnInit first looks the
 * parts up by path, then binds the buttons and last draws each value once, because the drawing
 * goes through the handles it has just stored. The Show methods read GameEntry::PlayerData afresh
 * and keep no copy, so a changed value appears when its own Show method runs again. The screen
 * buttons lead to MainCtrl, while the ad button is handled here, since its callback has to redraw
 * the gold and the daily count.
 */
#include "game/ui/menu/MainUI_Test.h"

#include <random>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UICommonFunc.h"
#include "game/platform/AdvertisementCtrl.h"
#include "game/ui/battle/PanelParts.h"
#include "game/ui/menu/MainCtrl.h"

namespace game {
namespace {

// Binds a button to an operation of the controller, which outlives every screen.
void bindCtrl(const engine::Handle<engine::Button>& button, MainCtrl& ctrl, void (MainCtrl::*action)()) {
    // A handle that found no part is skipped, so a template without that button still gets its
    // other bindings.
    if (engine::Button* b = button.get()) b->addListener([&ctrl, action] { (ctrl.*action)(); });
}

// Goes back and forth between x = `from` and x = `to` for ever, on real time.
void drift(const engine::EntityRef& layer, float from, float to, float seconds, float delay) {
    engine::Entity* e = layer.get();
    if (e == nullptr) return;
    const engine::Vec3 at = e->localPosition();
    // The layer is put at its start at once; otherwise it would stand at its template position
    // during the delay and then jump to `from`.
    e->setLocalPosition({from, at.y, at.z});
    engine::EntityRef target = layer;
    engine::World::current()
        .tweens()
        .value(from, to, seconds,
               [target](float x) {
                   // The tween never ends by itself, so each step looks the layer up again and
                   // does nothing once it is gone.
                   if (engine::Entity* t = target.get()) {
                       // Only x belongs to the drift: y and z are read on every step, so a change
                       // made to them elsewhere is kept.
                       const engine::Vec3 p = t->localPosition();
                       t->setLocalPosition({x, p.y, p.z});
                   }
               })
        .setEase(engine::Ease::Linear)
        .setDelay(delay)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setRealtime()
        .setOwner(layer);
}

}  // namespace

void MainUI_Test::OnInit(MainCtrl& mainCtrl) {
    ctrl_ = &mainCtrl;
    engine::Entity& root = entity();
    portraitFrame = partOf<engine::Button>(root, "portraitFrame");
    portrait = partOf<engine::Image>(root, "portrait");
    ageLimit = partOf<engine::Button>(root, "ageLimit");
    privacy = partOf<engine::Button>(root, "privacy");
    adBtn = partOf<engine::Button>(root, "ad");
    adMoneyNum = partOf<engine::Text>(root, "ad/desc/Text");
    settingBtn = partOf<engine::Button>(root, "setting");
    startBtn = partOf<engine::Button>(root, "btns/start");
    achievementBtn = partOf<engine::Button>(root, "btns/achievement");
    selecItemBtn = partOf<engine::Button>(root, "btns/selecItem");
    collectionBtn = partOf<engine::Button>(root, "btns/collection");
    rankListBtn = partOf<engine::Button>(root, "btns/rankList");
    mailBtn = partOf<engine::Button>(root, "btns/mail");
    coinText = partOf<engine::Text>(root, "coinImage/coin");
    nickName = partOf<engine::Text>(root, "nameImage/nickName");
    cloudMid = entityOf(root, "bg/clouds_mid");
    cloudFront = entityOf(root, "bg/clouds_front");
    // A missing part is only logged and the setup goes on with the parts it has.
    if (!startBtn || !coinText || !nickName || !adBtn) engine::Log::error("MainUI_Test 模板缺少部件");

    bindCtrl(portraitFrame, mainCtrl, &MainCtrl::Portrait);
    bindCtrl(ageLimit, mainCtrl, &MainCtrl::AgeLimit);
    bindCtrl(privacy, mainCtrl, &MainCtrl::ShowPrivacy);
    bindCtrl(settingBtn, mainCtrl, &MainCtrl::Setting);
    bindCtrl(startBtn, mainCtrl, &MainCtrl::StartGame);
    bindCtrl(achievementBtn, mainCtrl, &MainCtrl::Achievement);
    bindCtrl(selecItemBtn, mainCtrl, &MainCtrl::SelectItem);
    bindCtrl(collectionBtn, mainCtrl, &MainCtrl::Collection);
    bindCtrl(rankListBtn, mainCtrl, &MainCtrl::RankList);
    bindCtrl(mailBtn, mainCtrl, &MainCtrl::Mail);
    bindButton(adBtn, *this, &MainUI_Test::AskCoinVideo);

    ShowBg();
    ShowAgeLimit();
    ShowPortrait();
    ShowCoin();
    ShowName();
    ShowAdState();
}

void MainUI_Test::AskCoinVideo() {
    // The video can end after this screen was destroyed, hence the handle instead of `this`. The
    // callback adds no gold itself; it only redraws what the profile holds by then.
    AdvertisementCtrl::Instance().ShowAd(AdvertisementType::Coin,
                                         [self = engine::handleOf(*this)](AdvertisementType) {
                                             if (MainUI_Test* ui = self.get()) {
                                                 ui->ShowCoin();
                                                 ui->ShowAdState();
                                             }
                                         });
}

void MainUI_Test::ShowCoin() {
    if (GameEntry::PlayerData) setText(coinText, std::to_string(GameEntry::PlayerData->money));
}

void MainUI_Test::ShowName() {
    if (GameEntry::PlayerData) setText(nickName, GameEntry::PlayerData->nickName);
}

void MainUI_Test::ShowAgeLimit() {
    if (engine::Button* b = ageLimit.get()) b->entity().setActive(true);
}

void MainUI_Test::ShowPortrait() {
    const int id = GameEntry::PlayerData ? GameEntry::PlayerData->headImageId : 0;
    // Without a profile, or with portrait id 0, the picture of the template stays. Id 3 gives
    // "Sprite2D/HeadImage_Spr/3".
    if (engine::Image* image = portrait.get(); image != nullptr && id != 0)
        image->sprite = "Sprite2D/HeadImage_Spr/" + std::to_string(id);
}

void MainUI_Test::ShowAdState() {
    if (!GameEntry::PlayerData) return;
    PlayerData& data = *GameEntry::PlayerData;
    const int n = data.GetAdMoneyNum();
    // With a limit of 5, a count of 4 shows "4/5" and leaves the button usable; a count of 5 shows
    // "5/5" and disables it.
    if (engine::Button* b = adBtn.get()) b->interactable = n < data.MaxAdMoneyNum;
    setText(adMoneyNum, std::to_string(n) + "/" + std::to_string(data.MaxAdMoneyNum));
}

void MainUI_Test::ShowBg() {
    // Not the world's seeded draws: a seeded run replays the same battle whatever the menus showed.
    static std::minstd_rand clouds{std::random_device{}()};
    // Both ends of the range are included, so the front layer waits 2 or 3 whole seconds.
    const int delay = std::uniform_int_distribution<int>(2, 3)(clouds);
    // The layers start on opposite sides and cross. Each leg is 600 units long, so the front moves
    // at about 33 units a second and the middle at 30.
    drift(cloudFront, 300.f, -300.f, 18.f, static_cast<float>(delay));
    drift(cloudMid, -300.f, 300.f, 20.f, 0.f);
}

void MainUI_Test::update() {
    if (engine::Button* b = adBtn.get()) UICommonFunc::AdUpdate(&b->entity());
    curAdNumRefreshTimer += engine::World::current().time.deltaTime;
    // Redraws the count about once a minute of world time, so a count that changes without a video
    // from this screen still shows up. The overshoot is dropped, which only shifts the next redraw
    // slightly.
    if (curAdNumRefreshTimer >= adNumRefreshTimer) {
        curAdNumRefreshTimer = 0.f;
        ShowAdState();
    }
}

}  // namespace game
