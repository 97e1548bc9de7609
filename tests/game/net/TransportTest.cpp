/*
 * Sends HTTP requests through NetworkFunc and HttpHelp to loopback servers and checks both what
 * reaches the server and which callbacks run. Requests depend on the GameEntry component, so the
 * fixture loads the start scene and lets its login fail before a test begins. A test then starts a
 * request, runs frames until nothing is in flight and looks at the outcome. The callbacks write to
 * locals of the test, so the frames must run before those go out of scope. Local file fetches
 * follow the same path, as sequences started on the entry component.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/net/Reachability.h"
#include "game/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/net/HttpHelp.h"
#include "game/net/NetworkFunc.h"
#include "tests/game/net/RunUntilIdle.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestDataDir.h"

namespace game {
namespace {

// A loopback server that records what reached it and answers a fixed body.
class EchoServer {
public:
    // The handler runs on a thread of the server while the test reads the records, so both sides
    // take the mutex.
    explicit EchoServer(std::string reply) : reply_(std::move(reply)) {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The marker "(none)" tells a request without the header from one with an empty value.
            authorization_ =
                req.has_header("Authorization") ? req.get_header_value("Authorization") : "(none)";
            contentType_ = req.get_header_value("Content-Type");
            body_ = req.body;
            res.set_content(reply_, "application/json");
        };
        http_.routes.Get("/base/path", record);
        http_.routes.Post("/base/path", record);
        // Started after both routes are in place, so no request can arrive before its handler
        // exists.
        http_.start();
    }
    std::string url() const { return http_.url("/base/path"); }
    std::string authorization() {
        // The copy is made under the lock, so the caller holds a string that a later request
        // cannot change.
        std::lock_guard lock(mutex_);
        return authorization_;
    }
    std::string contentType() {
        std::lock_guard lock(mutex_);
        return contentType_;
    }
    std::string body() {
        std::lock_guard lock(mutex_);
        return body_;
    }

private:
    std::string reply_;
    std::mutex mutex_;
    std::string authorization_, contentType_, body_;
    testing_support::LoopbackHttpServer http_;  // last: it stops serving before the records go
};

class TransportTest : public ::testing::Test {
protected:
    // The real start-up hosts the requests; its login goes to a closed port and fails at once.
    void SetUp() override {
        // The settings file of this process alone: ctest runs the cases of one program side by side.
        ::setenv("HORDE_DATA_DIR", dataDir.c_str(), 1);
        engine::Resources::setRoots({HORDE_CONTENT_DIR});
        registerGameComponents();
        registerScenes(app.world());
        // The client advances as a system of the app, so requests make progress while frames run.
        app.addSystem(&http);
        // Fixes the answer to the reachability question, so the tests do not depend on the
        // machine's network.
        engine::setReachabilityOverride(true);
        // Has to precede loading the scene, because the login the scene posts goes to this
        // address.
        GameEntry::BaseUrl = "http://127.0.0.1:1/test";
        engine::LogCapture log;
        app.world().loadSceneNow(kStartScene);
        // The login is posted a few frames in; wait for its failure so it stays out of the tests.
        for (int i = 0; i < 600 && !log.contains("request.error"); ++i)
            ASSERT_TRUE(runUntilIdle());
        ASSERT_TRUE(log.contains("request.error"));
        entry = GameEntry::Instance;
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        // The override and the settings directory would outlast the fixture, so both are cleared
        // here.
        engine::setReachabilityOverride(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }
    // The qualified name reaches the free function, which this member would otherwise hide.
    bool runUntilIdle() { return testing::runUntilIdle(app, http); }

    const std::filesystem::path dataDir =
        ::testing_support::testDataDir() / ("settings_" + std::to_string(::getpid()));
    engine::App app;
    engine::HttpClient http;
    engine::Component* entry = nullptr;
};

TEST_F(TransportTest, AuthenticatedRequestsCarryTheTokenStoredWhenTheyStart) {
    EchoServer server(R"({"code":0,"data":{"ok":1}})");
    auto& settings = engine::SettingsStore::shared();
    // Starts without a token, so the first request shows what the header holds when none is
    // stored.
    settings.remove("token");
    int calls = 0;
    NetworkFunc::GameGet(server.url(), [&](bool success, const nlohmann::json* data) {
        // Adds one only for a success whose data arrived intact. With the two requests below the
        // sum must be 3, so a missing or repeated callback is noticed.
        calls += success && data && (*data)["ok"] == 1;
    });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(server.authorization(), "Bearer");  // "Bearer " and no token; HTTP drops the trailing blank

    settings.setString("token", "t0k3n");
    HttpForm form;
    form.AddField("uid", "7");
    form.AddField("name", "勇者");
    engine::LogCapture log;
    NetworkFunc::GamePost(server.url(), form, [&](bool success, const nlohmann::json*) { calls += success; });
    // Changed after the request has started but before a frame has run. The old token in the
    // header shows that it was read at the start and not when the request was sent.
    settings.setString("token", "changed-after-start");
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(server.authorization(), "Bearer t0k3n");
    EXPECT_EQ(server.contentType(), "application/x-www-form-urlencoded");
    // Fields keep the order in which they were added, and the two characters become their six
    // UTF-8 bytes, each percent-encoded.
    EXPECT_EQ(server.body(), "uid=7&name=%E5%8B%87%E8%80%85");
    // The token must not be written to the log while a request that carries it runs.
    EXPECT_FALSE(log.contains("t0k3n"));

    // Plain Post sends no Authorization header, although a token is still in the settings.
    NetworkFunc::Post(server.url(), form, [&](bool success, const nlohmann::json*) { calls += success; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(server.authorization(), "(none)");
    EXPECT_EQ(calls, 3);
}

TEST_F(TransportTest, FailuresOfTheTransportCallNothingBack) {
    struct Case {
        const char* reply;
        const char* logged;
    } cases[] = {{"", "request downloadHandler is empty"},
                 {"[1]", "reply is no envelope"},
                 {R"({"data":7})", "reply is no envelope"}};
    for (const auto& c : cases) {
        EchoServer server(c.reply);
        engine::LogCapture log;
        bool called = false;
        NetworkFunc::Get(server.url(), [&](bool, const nlohmann::json*) { called = true; });
        ASSERT_TRUE(runUntilIdle());
        // Not even a call with success == false is made; the log is the only trace of such a
        // reply.
        EXPECT_FALSE(called) << c.reply;
        EXPECT_TRUE(log.contains(c.logged)) << c.reply;
    }
    engine::LogCapture log;
    bool called = false;
    // Two different failures: nobody listens on port 1, while the plain http address outside
    // loopback is turned down by the client's own rule.
    NetworkFunc::Get("http://127.0.0.1:1/closed", [&](bool, const nlohmann::json*) { called = true; });
    NetworkFunc::Get("http://example.com/plain", [&](bool, const nlohmann::json*) { called = true; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(called);
    // The start-up's table loading logs in the background too: count only the failures.
    auto count = [&](std::string_view fragment) {
        return std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    // One failure for each of the two requests; the next two checks tie each to its cause.
    EXPECT_EQ(count("request.error"), 2) << log.joined();
    EXPECT_EQ(count("port 1"), 1);
    EXPECT_EQ(count("only loopback hosts"), 1);
}

TEST_F(TransportTest, CallersThatMustKnowHearOfALostReply) {
    struct Case {
        std::string reply;  // empty: nothing listens
        int finished;
        int lost;
    };
    const Case cases[] = {{"", 0, 1},
                          {"[1]", 0, 1},
                          {R"({"data":7})", 0, 1},
                          {R"({"code":0,"data":{"errCode":2018}})", 1, 0},
                          {R"({"code":0,"data":{"ok":1}})", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A server listens in each of these cases, so it is the content of the reply that decides
        // between lost and finished. The closed port below covers a connection that fails.
        EchoServer server(c.reply);
        int finished = 0;
        int lost = 0;
        NetworkFunc::GamePost(
            server.url(), {}, [&](bool, const nlohmann::json*) { ++finished; }, [&] { ++lost; });
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(lost, c.lost);
    }
    int lost = 0;
    // Without a finish callback the loss must still be reported.
    NetworkFunc::Get("http://127.0.0.1:1/closed", nullptr, [&] { ++lost; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(lost, 1);
}

TEST_F(TransportTest, AFailedServerReplyStillReachesTheCaller) {
    EchoServer server(R"({"code":0,"data":{"errCode":2018}})");
    engine::LogCapture log;
    // Starts empty, so a callback that does not run differs from one that reports false.
    std::optional<bool> success;
    int errCode = 0;
    NetworkFunc::Post(server.url(), {}, [&](bool ok, const nlohmann::json* data) {
        success = ok;
        errCode = data ? (*data)["errCode"].get<int>() : 0;
    });
    ASSERT_TRUE(runUntilIdle());
    // The outer code is 0, but the errCode inside the data still turns the result into a failure,
    // and the data is passed along so the caller can read the reason.
    EXPECT_EQ(success, false);
    EXPECT_EQ(errCode, 2018);
    EXPECT_TRUE(log.contains("post {\"code\":0"));
}

TEST_F(TransportTest, WithoutTheEntryComponentNothingStarts) {
    entry->entity().destroy();
    app.frame(engine::App::kDefaultFrameTime);
    engine::LogCapture log;
    bool called = false;
    HttpHelp::HttpPost("http://127.0.0.1:1/x", {}, [&](const engine::HttpResult&) { called = true; });
    EXPECT_TRUE(log.contains("GameEntry is null"));
    // No frame has run since the call, so a count of zero means the request was not even queued.
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(TransportTest, TextAndByteFetchesReadAbsoluteLocalFiles) {
    // The name has a blank and characters outside ASCII, which must survive the way from path to
    // request.
    const auto file = ::testing_support::testDataDir() / "版本 1.txt";
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the newline as one byte, and the control byte shows that the text fetch
    // does not trim or alter content.
    std::ofstream(file, std::ios::binary) << "v1\n\x01";
    std::optional<std::string> text;
    std::optional<std::vector<uint8_t>> bytes;
    // Starts as true, so a callback that does not run fails the test just like a wrong result.
    bool missingOk = true;
    // WebRequestText only returns a sequence; it has to be started on a component before the fetch
    // can run.
    entry->startSequence(
        NetworkFunc::WebRequestText(file.string(), [&](bool ok, auto t) { text = ok ? t : std::nullopt; }));
    entry->startSequence(NetworkFunc::WebRequestData(file.string(), [&](bool, auto b) { bytes = b; }));
    engine::LogCapture log;
    entry->startSequence(
        NetworkFunc::WebRequestText(file.string() + ".missing", [&](bool ok, auto) { missingOk = ok; }));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(text, "v1\n\x01");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'v', '1', '\n', 1}));
    EXPECT_FALSE(missingOk);
    EXPECT_TRUE(log.contains("WebRequestText 失败"));
}

}  // namespace
}  // namespace game
