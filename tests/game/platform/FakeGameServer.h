#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

// A loopback game server: the login is refused, the video route answers `reply` and records what
// reached it.
class FakeGameServer {
public:
    FakeGameServer() {
        http_.set_keep_alive_max_count(1);
        http_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (req.path.find("advertisement") == std::string::npos) {
                res.set_content(R"({"code":1,"msg":"no login here","data":{}})", "application/json");
                return;
            }
            bodies_.push_back(req.body);
            authorization_ = req.get_header_value("Authorization");
            res.set_content(reply_, "application/json");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~FakeGameServer() {
        http_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/test"; }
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
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string reply_ = R"({"code":0,"msg":"","data":{"money":180,"getMoneyNum":2}})";
    std::vector<std::string> bodies_;
    std::string authorization_;
};

}  // namespace game::testing
