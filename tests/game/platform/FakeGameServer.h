/*
 * Answers the game's POST requests on the loopback interface with prepared JSON, so tests need no
 * outside server. One handler takes any path and sorts requests into the video route and the rest.
 * It runs on a server thread while a test changes replies or reads records, so one mutex guards
 * the shared state and the readers return copies. A changed reply holds for the requests handled
 * after it.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace game::testing {

// A loopback game server: the login is refused (or accepted, when asked), the video route answers
// `reply`; both record what reached them.
class FakeGameServer {
public:
    FakeGameServer() {
        http_.routes.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Requests off the video route get the login answer and leave bodies_ and
            // authorization_ alone, so those describe video reports only.
            if (req.path.find("advertisement") == std::string::npos) {
                if (req.path.find("login") != std::string::npos) logins_.push_back(req.body);
                res.set_content(acceptLogin_ ? kLoginReply : R"({"code":1,"msg":"no login here","data":{}})",
                                "application/json");
                return;
            }
            bodies_.push_back(req.body);
            authorization_ = req.get_header_value("Authorization");
            res.set_content(reply_, "application/json");
        });
        http_.start();
    }
    std::string url() const { return http_.url("/test"); }
    void answer(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    void acceptLogin() {
        std::lock_guard lock(mutex_);
        acceptLogin_ = true;
    }
    std::vector<std::string> logins() {
        std::lock_guard lock(mutex_);
        return logins_;
    }
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::string authorization() {
        std::lock_guard lock(mutex_);
        return authorization_;
    }

private:
    static constexpr const char* kLoginReply =
        R"({"code":0,"msg":"","data":{"uid":"10001","token":"t0k","nickname":"","money":0,)"
        R"("headImageId":1,"isSetNickname":false,"getMoneyNum":0}})";
    std::mutex mutex_;
    bool acceptLogin_ = false;
    std::vector<std::string> logins_;
    // Confirms a video by default; tests replace it through answer() to try refusals.
    std::string reply_ = R"({"code":0,"msg":"","data":{"money":180,"getMoneyNum":2}})";
    std::vector<std::string> bodies_;
    std::string authorization_;
    testing_support::LoopbackHttpServer http_;  // last: it stops serving before the records go
};

}  // namespace game::testing
