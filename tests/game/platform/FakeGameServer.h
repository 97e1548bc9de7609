#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace game::testing {

// A loopback game server: the login is refused, the video route answers `reply` and records what
// reached it.
class FakeGameServer {
public:
    FakeGameServer() {
        http_.routes.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (req.path.find("advertisement") == std::string::npos) {
                res.set_content(R"({"code":1,"msg":"no login here","data":{}})", "application/json");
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
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::string authorization() {
        std::lock_guard lock(mutex_);
        return authorization_;
    }

private:
    std::mutex mutex_;
    std::string reply_ = R"({"code":0,"msg":"","data":{"money":180,"getMoneyNum":2}})";
    std::vector<std::string> bodies_;
    std::string authorization_;
    testing_support::LoopbackHttpServer http_;  // last: it stops serving before the records go
};

}  // namespace game::testing
