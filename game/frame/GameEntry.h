#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "game/account/PlayerData.h"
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
    };

    static GameEntry* Instance;
    static std::unique_ptr<game::PlayerData> PlayerData;
    static std::string BaseUrl;
    static StartupSteps Startup;

    static constexpr float adOffset = 30.f;
    float adTimer = 0.f;
    engine::TweenHandle adTween;

    void awake() override;
    void onDestroy() override;

    void Init();
    bool CheckNet() const;
    std::string LoginUrl() const;
    // Posts the game-server login; without a form (no SDK) it uses the development form.
    void SDKLoginFinish(const HttpForm* form);
    void StartAdTimer();
    int GetAdTime() const;
    void Quit();

    void startRequest(engine::Task<> sequence) override { startSequence(std::move(sequence)); }
    const std::string& serverBaseUrl() const override { return BaseUrl; }
};

}  // namespace game
