#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "server/http/Cors.h"
#include "server/routes/GameService.h"

namespace server {

struct ListenOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::string prefix = "/test";
    std::string tlsCert;  // both set: https
    std::string tlsKey;
    // Threads for the database work of requests; the sockets are served by ioThreads apart from
    // them, so a slow transaction never stops other connections being read.
    int threads = 16;
    int ioThreads = 4;
    // A request's head must arrive within headTimeout of its first byte, its body within
    // bodyTimeout; a kept-alive connection may wait idleTimeout for its next request.
    std::chrono::seconds headTimeout{10};
    std::chrono::seconds bodyTimeout{10};
    std::chrono::seconds idleTimeout{5};
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 256;
    size_t maxBodyBytes = 64 * 1024;
    std::string updatesDir;  // the hot update's folder, served as static files; none when empty
    // GET /metrics (Prometheus' text format) on a port of its own, never under the game's
    // address; off when the port is negative, 0 picks a free one.
    std::string metricsHost = "127.0.0.1";
    int metricsPort = -1;
    CorsPolicy cors;  // the origins whose pages may call the server from a browser; none by default
};

// HTTP/1.1 (keep-alive, pipelining) on Boost.Beast in front of the service: every route under the
// prefix, an error envelope for everything else, one log line per request (method, path, status,
// time; never a header).
class HttpServer {
public:
    HttpServer(GameService& service, ListenOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds; the port bound (the chosen one for port 0), or -1 with the reason in `error`.
    int bind(std::string& error);
    // The metrics port bound by bind(); -1 when there is none.
    int metricsPort() const;
    // Serves until stop(); false when it could not.
    bool run();
    // Safe from any thread, also before run().
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
