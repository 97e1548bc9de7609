#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

// An HTTP server for a test on a free loopback port, serving on a thread of its own from start() until
// it is destroyed. Routes go on `routes` before start(); an owner whose handlers use its other members
// declares this one last, so that serving stops before those members go.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        routes.set_keep_alive_max_count(1);
    }  // no idle connection to wait for when stopping
    ~LoopbackHttpServer() {
        if (!thread_.joinable()) return;
        routes.stop();
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void start() {
        port_ = routes.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { routes.listen_after_bind(); });
    }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    httplib::Server routes;

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
