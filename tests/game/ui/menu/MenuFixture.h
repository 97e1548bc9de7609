/*
 * Runs the real menu scene against a scripted loopback server, so a test can press buttons, feed
 * input and read what the screens show. SetUp adds the network, input and UI systems to the app,
 * points GameEntry::BaseUrl at the server and loads the start scene until the login has opened the
 * main screen. A test then sets a reply with answer(), acts through press() or frame(), and calls
 * idle() before it checks the result. The server's handlers run on threads of their own, so its
 * answers and its record of calls share one mutex.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/frame/UIManager.h"
#include "game/tables/DbManager.h"
#include "game/ui/menu/MainCtrl.h"
#include "game/ui/menu/MainUI_Test.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestDataDir.h"

namespace game::testing {

// A loopback game server that answers each route with the body a test gave it (the login by default
// with a named player holding 1000 gold), and keeps the paths and bodies that reached it.
class MenuServer {
public:
    MenuServer() {
        // A route matches when it occurs anywhere in the request path, so tests can leave out the
        // "/test" prefix. The map is walked in key order: if two routes both occur in a path, the
        // one that sorts first answers.
        auto serve = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Recorded before the lookup, so failed and unknown requests show up in calls() too.
            calls_.push_back(req.path + " " + req.body);
            for (const auto& [route, body] : answers_) {
                if (req.path.find(route) != std::string::npos) {
                    if (body == kHangUp) {
                        res.status = 503;  // the server failed: no envelope, no reply to read
                        return;
                    }
                    res.set_content(body, "application/json");
                    return;
                }
            }
            // An unknown route still gets a readable envelope with code 1, so the game sees a
            // refusal and not a lost reply.
            res.set_content(R"({"code":1,"msg":"no such route here","data":{}})", "application/json");
        };
        // Both verbs are routed before start(), so no request can arrive ahead of its handler.
        http_.routes.Get(".*", serve);
        http_.routes.Post(".*", serve);
        http_.start();
    }
    static constexpr const char* kHangUp = "(hang up)";
    std::string url() const { return http_.url("/test"); }
    // A reply stays in force for every later request until the same route is answered again; it is
    // not used up by one call.
    void answer(std::string route, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[std::move(route)] = std::move(body);
    }
    // Returns a copy, so a test can walk it while further requests are still being recorded.
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> answers_{
        {"GameLogin",
         R"({"code":0,"msg":"","data":{"uid":"10001","token":"t0ken","nickname":"阿斩","money":1000,)"
         R"("headImageId":0,"isSetNickname":true,"getMoneyNum":1}})"}};
    std::vector<std::string> calls_;
    testing_support::LoopbackHttpServer http_;  // last: it stops serving before the records go
};

// Input a test gives for the next frame, fed where the window would feed it.
struct ScriptedInput : engine::FrameSystem {
    explicit ScriptedInput(engine::Input& input) : input(input) {}
    // The function is taken out of next before it runs, so it acts in one frame only, and anything
    // it queues itself is kept for the frame after.
    void pollInput() override {
        if (next) std::exchange(next, nullptr)(input);
    }
    engine::Input& input;
    std::function<void(engine::Input&)> next;
};

// The first scene over the real content, logged in on the loopback server: the menus are open.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        engine::Resources::setRoots(contentRoots());
        registerGameComponents();
        registerScenes(app.world());
        app.addSystem(&http);
        app.addSystem(&script);
        ui = std::make_unique<engine::UiSystem>(app.input(), app.renderer());
        app.addSystem(ui.get());
        engine::setReachabilityOverride(true);
        // BaseUrl is shared by all tests in the process, so TearDown needs the old value to put
        // back.
        savedUrl = GameEntry::BaseUrl;
        GameEntry::BaseUrl = server.url();
        // Runs after the default address is set and before the scene loads: an override can still
        // change the address or the login reply and have the first login use it.
        beforeStart();
        app.world().loadSceneNow(kStartScene);
        // The bound of 600 turns tables that never load into a failed test instead of an endless
        // wait.
        ASSERT_TRUE(app.runUntil([] { return DbManager::Instance().isLoadEnd; }, 600));
        ASSERT_TRUE(idle());
        ASSERT_NE(main(), nullptr) << "the login did not open the menus";
    }
    // gtest calls this even when SetUp stopped at a failed assertion, so the shared address and
    // the reachability override are put back in that case too.
    void TearDown() override {
        app.removeSystem(ui.get());
        app.removeSystem(&script);
        GameEntry::BaseUrl = savedUrl;
        engine::setReachabilityOverride(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }
    virtual std::vector<std::filesystem::path> contentRoots() const { return {HORDE_CONTENT_DIR}; }
    virtual void beforeStart() {}

    bool idle() { return runUntilIdle(app, http); }
    void frames(int n) { app.runFrames(n); }
    // One frame with the given input, as the platform delivers it.
    void frame(std::function<void(engine::Input&)> input) {
        script.next = std::move(input);
        app.frame(engine::App::kDefaultFrameTime);
    }
    MainCtrl& ctrl() { return MainCtrl::Instance(); }
    // A screen that is marked for destruction can still be reached through the controller; it
    // counts as gone here.
    MainUI_Test* main() {
        MainUI_Test* ui = ctrl().mainUI.get();
        return ui != nullptr && !ui->entity().destroyRequested() ? ui : nullptr;
    }
    PlayerData& profile() { return *GameEntry::PlayerData; }

    // Parts of a screen by path.
    static engine::Entity* at(engine::Component* screen, std::string_view path) {
        return screen != nullptr ? screen->entity().find(path) : nullptr;
    }
    static bool shown(engine::Component* screen, std::string_view path) {
        engine::Entity* e = at(screen, path);
        return e != nullptr && e->activeInHierarchy();
    }
    // The placeholder differs from an empty string, so a wrong path also fails a check that
    // expects "" and the message names the path.
    static std::string textAt(engine::Component* screen, std::string_view path) {
        engine::Entity* e = at(screen, path);
        auto* t = e != nullptr ? e->getComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : "(no text at " + std::string(path) + ")";
    }
    static engine::Button* buttonAt(engine::Component* screen, std::string_view path) {
        engine::Entity* e = at(screen, path);
        return e != nullptr ? e->getComponent<engine::Button>() : nullptr;
    }
    // Calls the button's click directly, with no pointer input. A failed assertion leaves only
    // this helper, so the calling test carries on after it.
    static void press(engine::Component* screen, std::string_view path) {
        engine::Button* b = buttonAt(screen, path);
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }
    // The text of the topmost text dialog, or empty when none is open.
    std::string dialogText() {
        engine::Entity* root = UIManager::Instance().UIRoot();
        engine::Entity* dialog = nullptr;
        // The last match wins because later children lie on top; dialogs already on their way out
        // are skipped.
        for (size_t i = 0; root != nullptr && i < root->childCount(); ++i) {
            engine::Entity* c = root->child(i);
            if (c->name() == "TipsUI_Text" && !c->destroyRequested()) dialog = c;
        }
        if (dialog == nullptr) return {};
        engine::Entity* content = dialog->find("bg/content");
        auto* t = content != nullptr ? content->getComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text : std::string();
    }

    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("menus_" + std::to_string(::getpid()));
    MenuServer server;
    engine::App app;
    engine::HttpClient http;
    // Holds a reference to the app's input, so it has to be declared after app.
    ScriptedInput script{app.input()};
    std::unique_ptr<engine::UiSystem> ui;  // the input layer: taps, keys and typed text reach the screens
    std::string savedUrl;
};

}  // namespace game::testing
