/*
 * Carries the program from its first scene to the menus. awake claims the static pointers and
 * calls Init, which applies the settings, shows the logo, creates the profile, loads the tables
 * and hands over to the account screen or to SDKManager, whose login comes back through
 * SDKLoginFinish. postLogin sends the kept form; a readable success stores uid and token and
 * reaches the menus through EnterAfterLogin. A failure is only kept as text, which update turns
 * into a dialog whose closing posts the form again.
 */
#include "game/frame/GameEntry.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/Reachability.h"
#include "game/frame/ConstStr.h"
#include "game/frame/GameSettings.h"
#include "game/frame/LoginFailure.h"
#include "game/frame/SDKManager.h"
#include "game/frame/TipsUI.h"
#include "game/frame/UICommonFunc.h"
#include "game/net/ApiReplies.h"
#include "game/net/ApiRoutes.h"
#include "game/net/GameApi.h"
#include "game/net/HttpHelp.h"
#include "game/net/ReplyOutcome.h"
#include "game/net/ReportDelivery.h"

namespace game {

GameEntry* GameEntry::Instance = nullptr;
std::unique_ptr<PlayerData> GameEntry::PlayerData;
std::string GameEntry::BaseUrl = HORDE_BASE_URL;
GameEntry::StartupSteps GameEntry::Startup;

namespace {

// A step left unset is skipped, because calling an empty std::function throws.
void run(const std::function<void()>& step) {
    if (step) step();
}

void onReportCounted(bool success, const MoneyReply& reply, const nlohmann::json* /*data*/) {
    if (success && GameEntry::PlayerData) GameEntry::PlayerData->SetMoney(reply.money);
}

void onLoginReply(const LoginReply& reply) {
    auto& settings = engine::SettingsStore::shared();
    settings.setString(ConstStr::uidStr, reply.uid);
    settings.setString(ConstStr::tokenStr, reply.token);
    GameEntry::EnterAfterLogin(reply);
}

}  // namespace

void GameEntry::EnterAfterLogin(const LoginReply& reply) {
    // Without a profile nothing is filled, resent or opened, so Init creates it before either way
    // of logging in starts.
    if (!PlayerData) return;
    PlayerData->SetData(reply.nickname, reply.money, reply.headImageId, reply.isSetNickname);
    PlayerData->SetAdMoneyNum(reply.getMoneyNum);
    engine::Log::info("登录成功 uid == {}", reply.uid);
    // Battles whose end the server never heard of, sent with the fresh token.
    ReportDelivery::resendPending(onReportCounted);
    run(Startup.openMenus);
}

void GameEntry::awake() {
    if (Instance != nullptr && Instance != this) {
        // The first scene was loaded again (back from a battle): only the menus are rebuilt.
        run(Startup.openMenus);
        return;
    }
    Instance = this;
    RequestHost::current = this;
    // Being offline does not stop the start: Init runs all the same. Confirming this dialog quits,
    // while its background button just closes it.
    if (!CheckNet()) {
        engine::Log::info(ConstStr::noNetworkTips);
        if (auto* dialog = UICommonFunc::Tips_Confirm(ConstStr::noNetworkTips, [this] { Quit(); }))
            noNetDialog_ = dialog->entity().ref();
    }
    Init();
}

void GameEntry::update() {
    // The dialog's entity going away is the signal to log in again, which is why the dialog gets
    // no confirm callback.
    if (loginDialogOpen_) {
        if (loginDialog_.alive()) return;
        // Closed by its button or its background: either way the player asked to go on.
        loginDialogOpen_ = false;
        engine::Log::info("重新登录");
        postLogin();
        return;
    }
    // A failure that arrives while the no-network dialog is still up stays in loginFailure_ and is
    // looked at again next frame.
    if (loginFailure_.empty() || noNetDialog_.alive()) return;
    if (auto* dialog = UICommonFunc::Tips_Confirm(std::move(loginFailure_), nullptr)) {
        loginDialog_ = dialog->entity().ref();
        loginDialogOpen_ = true;
    }
    loginFailure_.clear();
}

// Each pointer is cleared only if it is this object's own, so a second copy from a reloaded scene
// leaves the first one in charge.
void GameEntry::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (RequestHost::current == this) RequestHost::current = nullptr;
}

void GameEntry::Init() {
    GameSettings::Apply();  // the player's loudness and window before the first screen
    engine::Log::info("启动: 创建 Logo 界面");
    run(Startup.showLogo);
    engine::Log::info("启动: 创建玩家数据");
    PlayerData = std::make_unique<game::PlayerData>();
    engine::Log::info("启动: 开始加载数据表");
    run(Startup.loadTables);
    // Done before any login starts, since the reply callback gives up once this entity is gone.
    entity().markPersistent();
    if (Startup.accountLogin) {
        engine::Log::info("启动: 账号登录界面");
        run(Startup.accountLogin);
        return;
    }
    engine::Log::info("启动: 初始化 SDK");
    SDKManager::instance().Init();
}

bool GameEntry::CheckNet() const {
    return engine::internetReachable();
}

std::string GameEntry::LoginUrl() const {
    return BaseUrl + std::string(api::route::login);
}

void GameEntry::SDKLoginFinish(const HttpForm* form) {
    if (form == nullptr) engine::Log::info("登录 {}", LoginUrl());
    // Copied, because the form belongs to the caller and may be posted again long after this call.
    loginForm_ = form != nullptr ? *form : noSdkLoginForm();
    postLogin();
}

void GameEntry::postLogin() {
    // The reply comes later, so the callback holds a reference it can test instead of this.
    engine::EntityRef self = entity().ref();
    HttpHelp::HttpPost(LoginUrl(), *loginForm_, [self](const engine::HttpResult& request) {
        if (!self.alive() || Instance == nullptr) return;
        ReplyOutcome outcome = readOutcome(request);
        LoginReply reply;
        // A Done outcome whose data does not fit LoginReply falls through to the failure path.
        if (outcome.kind == ReplyOutcome::Kind::Done && readReply(outcome.data, reply)) {
            onLoginReply(reply);
            return;
        }
        if (!request.error.empty()) engine::Log::error("request.error {}", request.error);
        // A carried-out login's body holds the token: only its failure is logged.
        if (outcome.kind == ReplyOutcome::Kind::Done) {
            engine::Log::error("登录回复格式错误");
        } else if (!request.body.empty() && outcome.kind != ReplyOutcome::Kind::Unanswered) {
            engine::Log::error("post {}", request.body);
        }
        // The network is checked now, not when the form was posted.
        Instance->onLoginFailed(loginFailureText(outcome, Instance->CheckNet()));
    });
}

void GameEntry::onLoginFailed(std::string text) {
    engine::Log::error("登录失败: {}", text);
    loginFailure_ = std::move(text);
}

void GameEntry::StartAdTimer() {
    auto& tweens = engine::World::current().tweens();
    // A countdown still running would go on writing adTimer beside the new one.
    tweens.kill(adTween);
    adTimer = adOffset;
    // With linear easing the value is the seconds left: 12 seconds into the 30 it is 18.
    adTween = tweens.value(adOffset, 0.f, adOffset, [this](float v) { adTimer = v; })
                  .setEase(engine::Ease::Linear)
                  .setRealtime()
                  .setOwner(entity().ref());
}

int GameEntry::GetAdTime() const {
    // Rounded up, so 0.3 seconds left still gives 1, and 0 means the cool-down is over.
    return adTimer > 0.f ? static_cast<int>(std::ceil(adTimer)) : 0;
}

void GameEntry::Quit() {
    engine::Log::info("退出游戏");
    if (auto* app = engine::App::current()) app->quit(0);
}

}  // namespace game
