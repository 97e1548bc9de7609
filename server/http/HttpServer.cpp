#include "server/http/HttpServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

#include "game/net/ApiRoutes.h"

namespace server {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Set when routing starts, read by the logger on the same worker thread.
thread_local SteadyClock::time_point requestStart;

void reply(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

Fields fieldsOf(const httplib::Request& req) {
    std::multimap<std::string, std::string> values(req.params.begin(), req.params.end());
    return Fields(std::move(values));
}

// The request's own text for the log, with control characters escaped: a path may carry a decoded
// line break that would otherwise forge a log line.
std::string loggable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int errCodeFor(int status) {
    return status == 401 ? game::api::err::unauthorized : game::api::err::malformed;
}

}  // namespace

HttpServer::HttpServer(GameService& service, ListenOptions options)
    : service_(service), options_(std::move(options)) {
    if (!options_.tlsCert.empty() && !options_.tlsKey.empty()) {
        http_ = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_keep_alive_max_count(1000);
    http_->set_keep_alive_timeout(options_.keepAliveSeconds);
    http_->set_tcp_nodelay(true);  // replies are small: never wait for the peer's delayed ACK
    http_->set_payload_max_length(options_.maxBodyBytes);

    for (const Route& route : routeTable()) {
        const std::string path = options_.prefix + std::string(route.path);
        auto handler = [this, &route](const httplib::Request& req, httplib::Response& res) {
            auto answer =
                service_.handle(route, fieldsOf(req), bearerToken(req.get_header_value("Authorization")));
            reply(res, answer.httpStatus, answer.body);
        };
        if (route.post) {
            http_->Post(path, handler);
        } else {
            http_->Get(path, handler);
        }
    }
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = SteadyClock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;  // a route's own error envelope
        const int status = res.status;
        reply(res, status, envelope(refuse(errCodeFor(status), "HTTP " + std::to_string(status), status)));
    });
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        reply(res, 500, envelope(refuse(game::api::err::malformed, "internal error", 500)));
    });
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // A request refused before routing (a broken request line) has no start of its own.
        const double ms =
            requestStart == SteadyClock::time_point{}
                ? 0.0
                : std::chrono::duration<double, std::milli>(SteadyClock::now() - requestStart).count();
        requestStart = {};
        std::fprintf(stderr, "request method=%s path=%s status=%d ms=%.3f\n", loggable(req.method).c_str(),
                     loggable(req.path).c_str(), res.status, ms);
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(std::string& error) {
    if (!http_->is_valid()) {
        error = "the TLS certificate or key could not be loaded";
        return -1;
    }
    int port = options_.port;
    if (port == 0) {
        port = http_->bind_to_any_port(options_.host);
    } else if (!http_->bind_to_port(options_.host, port)) {
        port = -1;
    }
    if (port < 0) error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return port;
}

bool HttpServer::run() {
    return http_->listen_after_bind();
}

void HttpServer::stop() {
    http_->stop();
}

}  // namespace server
