#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Tween.h"
#include "game/account/PlayerData.h"
#include "game/net/ApiReplies.h"
#include "game/net/HttpForm.h"
#include "game/net/RequestHost.h"

namespace game {

// The root of everything outside a battle, on the one entity of the first scene: shows the logo,
// creates the profile, loads the tables, starts the publisher SDK and logs in to the game server.
// It survives scene loads and hosts the HTTP request sequences and the rewarded-video cool-down.
class GameEntry : public engine::Component, public RequestHost {
public:
    // The start-up steps of the parts above the frame, connected by the program's entry: the logo
    // screen, the table load, and the menus (once the login filled the profile, and again on every
    // return to the first scene).
    struct StartupSteps {
        std::function<void()> showLogo;
        std::function<void()> loadTables;
        std::function<void()> openMenus;
        // Set by a development flag: the phone-account screen logs in instead of the publisher SDK.
        std::function<void()> accountLogin;
    };

    static GameEntry* Instance;
    static std::unique_ptr<game::PlayerData> PlayerData;
    static std::string BaseUrl;
    static StartupSteps Startup;

    static constexpr float adOffset = 30.f;
    float adTimer = 0.f;
    engine::TweenHandle adTween;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void Init();
    bool CheckNet() const;
    std::string LoginUrl() const;
    // Posts the game-server login; without a form (no SDK) it uses the development form. A login that
    // fails shows the player why, and closing that dialog posts the same form again.
    void SDKLoginFinish(const HttpForm* form);
    // After a login reply's "uid" and "token" are stored: fills the profile, sends the battles the
    // server has not heard of, and opens the menus.
    static void EnterAfterLogin(const LoginReply& reply);
    void StartAdTimer();
    int GetAdTime() const;
    void Quit();

    void startRequest(engine::Task<> sequence) override { startSequence(std::move(sequence)); }
    const std::string& serverBaseUrl() const override { return BaseUrl; }

private:
    void postLogin();
    void onLoginFailed(std::string text);

    std::optional<HttpForm> loginForm_;  // the form of the last login posted
    std::string loginFailure_;           // why it failed, until the dialog shows it
    engine::EntityRef noNetDialog_;      // the failure dialog waits until this one is closed
    engine::EntityRef loginDialog_;
    bool loginDialogOpen_ = false;
};

}  // namespace game
