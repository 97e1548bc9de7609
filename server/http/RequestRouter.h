#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/routes/GameService.h"

namespace server {

// A request as it came off the wire, before any decoding.
struct RawRequest {
    std::string_view method;
    std::string_view target;  // path and query
    std::string_view contentType;
    std::string_view authorization;
    std::string_view ifNoneMatch;
    std::string_view body;
    std::string_view peer;  // the client's address
};

// What goes back: the HTTP status, the envelope (or a file), and the decoded path for the log.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string path;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;  // beyond Content-Type
};

class UpdateFiles;

// Finds a request's route under the prefix, reads its fields (query, then a form body) and lets
// the service answer. Blocks on the database: call it off the I/O threads.
class RequestRouter {
public:
    // `updatesDir`, when given, is served under UpdateFiles::kMount.
    RequestRouter(GameService& service, const std::string& prefix, const std::string& updatesDir = {});
    ~RequestRouter();

    HttpReply answer(const RawRequest& request) const;
    // The answer when it needs no wait for the database (a read that could begin at once, or no
    // route at all): safe on an I/O thread. Nothing otherwise; then answer() it off them.
    std::optional<HttpReply> answerAtOnce(const RawRequest& request) const;

    // The error envelope for a request refused before routing (400, 404, 413, 431, 503...).
    static std::string refusal(int status);

private:
    enum class Waiting { Allowed, Never };
    std::optional<HttpReply> answer(const RawRequest& request, Waiting waiting) const;

    GameService& service_;
    std::map<std::string, const Route*, std::less<>> routes_;  // by full path
    std::unique_ptr<UpdateFiles> updates_;
};

}  // namespace server
