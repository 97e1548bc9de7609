#include "game/frame/GameEntry.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/Reachability.h"
#include "game/frame/ConstStr.h"
#include "game/frame/SDKManager.h"
#include "game/frame/UICommonFunc.h"
#include "game/net/ApiReplies.h"
#include "game/net/ApiRoutes.h"
#include "game/net/GameApi.h"
#include "game/net/NetworkFunc.h"

namespace game {

GameEntry* GameEntry::Instance = nullptr;
std::unique_ptr<PlayerData> GameEntry::PlayerData;
std::string GameEntry::BaseUrl = HORDE_BASE_URL;
GameEntry::StartupSteps GameEntry::Startup;

namespace {

void run(const std::function<void()>& step) {
    if (step) step();
}

void onLoginReply(bool success, const nlohmann::json* data) {
    if (!success || data == nullptr) return;
    LoginReply reply;
    if (!readReply(*data, reply)) {
        engine::Log::error("登录回复格式错误");
        return;
    }
    auto& settings = engine::SettingsStore::shared();
    settings.setString(ConstStr::uidStr, reply.uid);
    settings.setString(ConstStr::tokenStr, reply.token);
    GameEntry::PlayerData->SetData(reply.nickname, reply.money, reply.headImageId, reply.isSetNickname);
    GameEntry::PlayerData->SetAdMoneyNum(reply.getMoneyNum);
    engine::Log::info("登录成功 uid == {}", reply.uid);
    run(GameEntry::Startup.openMenus);
}

}  // namespace

void GameEntry::awake() {
    if (Instance != nullptr && Instance != this) {
        // The first scene was loaded again (back from a battle): only the menus are rebuilt.
        run(Startup.openMenus);
        return;
    }
    Instance = this;
    RequestHost::current = this;
    if (!CheckNet()) {
        engine::Log::info("没有网络链接");
        UICommonFunc::Tips_Confirm("没有网络链接", [this] { Quit(); });
    }
    Init();
}

void GameEntry::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (RequestHost::current == this) RequestHost::current = nullptr;
}

void GameEntry::Init() {
    engine::Log::info("启动: 创建 Logo 界面");
    run(Startup.showLogo);
    engine::Log::info("启动: 创建玩家数据");
    PlayerData = std::make_unique<game::PlayerData>();
    engine::Log::info("启动: 开始加载数据表");
    run(Startup.loadTables);
    entity().markPersistent();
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
    std::string url = LoginUrl();
    if (form == nullptr) engine::Log::info("登录 {}", url);
    NetworkFunc::Post(url, form != nullptr ? *form : noSdkLoginForm(), onLoginReply);
}

void GameEntry::StartAdTimer() {
    auto& tweens = engine::World::current().tweens();
    tweens.kill(adTween);
    adTimer = adOffset;
    adTween = tweens.value(adOffset, 0.f, adOffset, [this](float v) { adTimer = v; })
                  .setEase(engine::Ease::Linear)
                  .setRealtime()
                  .setOwner(entity().ref());
}

int GameEntry::GetAdTime() const {
    return adTimer > 0.f ? static_cast<int>(std::ceil(adTimer)) : 0;
}

void GameEntry::Quit() {
    engine::Log::info("退出游戏");
    if (auto* app = engine::App::current()) app->quit(0);
}

}  // namespace game
