#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/net/ApiRoutes.h"
#include "game/net/GameApi.h"
#include "game/net/HttpHelp.h"
#include "game/net/NetworkFunc.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/server/ServerProcess.h"

namespace game::testing {

// What one route call came back with; `called` stays false when the transport called nothing back.
template <typename Reply>
struct Answer {
    bool called = false;
    bool success = false;
    Reply reply{};
    nlohmann::json data;
    int errCode() const { return data.is_object() ? data.value(std::string(api::key::errCode), 0) : 0; }
};

// A battle won by killing map 1's boss, which its waves bring at second 721; servers with a wide
// clock slack take it however soon it comes.
inline BattleReport shortWin() {
    BattleReport report;
    report.mapId = 1;
    report.heroId = 1;
    report.heroLv = 4;
    report.liveTime = 725;
    report.money = 120;
    report.killNum = 40;
    report.partnerList = {2};
    report.wispDic = {
        {"1", {{"id", 1}, {"lv", 2}, {"type", 1}, {"hurtSum", 900}, {"startTime", 0}, {"endTime", 725}}}};
    report.passDic = {{"3", {{"id", 3}, {"lv", 1}, {"type", 2}}}};
    report.propDic = {{"4", 6}, {"6", 0}};
    report.isKillBoss = true;
    return report;
}

// The game, headless, started against a real gameserver: the start-up login runs as in the program.
class ClientFixture : public ::testing::Test {
protected:
    virtual std::vector<std::string> serverArgs() { return {}; }
    // False for the cases that run the start-up themselves, against a server they control.
    virtual bool logInAtStart() const { return true; }
    virtual bool devLogin() const { return true; }

    // Server flags for the shipped economy rules with `change` applied.
    std::vector<std::string> economyWith(const std::function<void(nlohmann::json&)>& change) {
        auto rules =
            nlohmann::json::parse(std::ifstream(std::string(HORDE_CONTENT_DIR) + "/server/economy.json"));
        change(rules);
        rulesFile_ =
            std::filesystem::temp_directory_path() / ("economy_" + std::to_string(::getpid()) + ".json");
        std::ofstream(rulesFile_) << rules.dump();
        return {"--economy", rulesFile_.string()};
    }

    void SetUp() override {
        server = std::make_unique<testing_server::ServerProcess>(serverArgs(), devLogin());
        ASSERT_TRUE(server->running()) << "the gameserver did not start";
        // The settings file of this process alone: ctest runs the cases of one program side by side.
        ::setenv("HORDE_DATA_DIR", (server->dir() / "client").c_str(), 1);
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        app = std::make_unique<engine::App>();
        http = std::make_unique<engine::HttpClient>();
        app->addSystem(http.get());
        registerScenes(app->world());
        engine::setReachabilityOverride(true);
        engine::SettingsStore::shared().remove(api::key::uid);
        engine::SettingsStore::shared().remove(api::key::token);
        if (!logInAtStart()) return;
        GameEntry::BaseUrl = server->baseUrl();
        app->world().loadSceneNow(kStartScene);
        ASSERT_TRUE(runUntilIdle()) << "the start-up login did not finish";
        ASSERT_FALSE(storedToken().empty());
    }
    void TearDown() override {
        app.reset();
        http.reset();
        engine::setReachabilityOverride(std::nullopt);
        if (server && server->running()) {
            EXPECT_EQ(server->stop(), 0) << server->log();
        }
        server.reset();
        if (!rulesFile_.empty()) std::filesystem::remove(rulesFile_);
    }

    bool runUntilIdle() { return testing::runUntilIdle(*app, *http); }

    template <typename Reply, typename Start>
    Answer<Reply> call(Start start) {
        Answer<Reply> answer;
        start([&answer](bool success, const Reply& reply, const nlohmann::json* data) {
            answer.called = true;
            answer.success = success;
            answer.reply = reply;
            if (data != nullptr) answer.data = *data;
        });
        EXPECT_TRUE(runUntilIdle());
        return answer;
    }

    // A request through the transport as the routes send it, with the token stored; the finished
    // request whatever its status, for what the server answers to requests no route sends.
    engine::HttpResult raw(const std::string& path, const HttpForm* form = nullptr) {
        engine::HttpResult result;
        auto keep = [&result](const engine::HttpResult& request) { result = request; };
        if (form == nullptr) {
            HttpHelp::HttpGet_Game(GameEntry::BaseUrl + path, keep);
        } else {
            HttpHelp::HttpPost_Game(GameEntry::BaseUrl + path, *form, keep);
        }
        EXPECT_TRUE(runUntilIdle());
        return result;
    }

    // A second player through the device login; returns its uid and token without storing them.
    std::pair<std::string, std::string> deviceLogin(const std::string& openId) {
        HttpForm form;
        form.AddField(std::string(api::key::openId), openId);
        form.AddField(std::string(api::key::token), "token");
        std::pair<std::string, std::string> login;
        NetworkFunc::Post(GameEntry::BaseUrl + std::string(api::route::login), form,
                          [&login](bool success, const nlohmann::json* data) {
                              if (success && data) login = {(*data)["uid"], (*data)["token"]};
                          });
        EXPECT_TRUE(runUntilIdle());
        return login;
    }
    void actAs(const std::pair<std::string, std::string>& player) {
        engine::SettingsStore::shared().setString(api::key::uid, player.first);
        engine::SettingsStore::shared().setString(api::key::token, player.second);
    }
    std::string storedUid() const { return engine::SettingsStore::shared().getString(api::key::uid); }
    std::string storedToken() const { return engine::SettingsStore::shared().getString(api::key::token); }

    std::unique_ptr<testing_server::ServerProcess> server;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::HttpClient> http;

private:
    std::filesystem::path rulesFile_;
};

}  // namespace game::testing
