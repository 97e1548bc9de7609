#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/routes/GameService.h"

namespace httplib {
class Server;
}

namespace server {

struct ListenOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::string prefix = "/test";
    std::string tlsCert;  // both set: https
    std::string tlsKey;
    // Each open connection holds a thread while it waits for its next request (up to
    // keepAliveSeconds), so the threads bound the players served at one moment.
    int threads = 64;
    int keepAliveSeconds = 2;
    size_t maxBodyBytes = 64 * 1024;
};

// HTTP/1.1 with keep-alive in front of the service: every route under the prefix, an error envelope
// for everything else, one log line per request (method, path, status, time; never a header).
class HttpServer {
public:
    HttpServer(GameService& service, ListenOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds; the port bound (the chosen one for port 0), or -1 with the reason in `error`.
    int bind(std::string& error);
    // Serves until stop(); false when it could not.
    bool run();
    void stop();

private:
    GameService& service_;
    ListenOptions options_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
