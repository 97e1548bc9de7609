/*
 * Turns a raw request into a reply in two modes that share one private answer(). Paths under the
 * update mount go to UpdateFiles, and the rest are looked up in a map built once by the
 * constructor. With Waiting::Never, an empty result means that nothing was answered and the caller
 * should repeat the request through the waiting answer().
 */
#include "server/http/RequestRouter.h"

#include "game/net/ApiRoutes.h"
#include "server/http/FormDecoding.h"
#include "server/http/UpdateFiles.h"

namespace server {
namespace {

constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

// Only `text` is lowered, so `prefix` must be lower case already. A prefix match lets parameters
// follow, as in "; charset=utf-8".
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

RequestRouter::RequestRouter(GameService& service, const std::string& prefix, const std::string& updatesDir)
    : service_(service) {
    // The map keeps pointers to the table's entries, so the table must outlive the router.
    for (const Route& route : routeTable())
        routes_.emplace(prefix + std::string(route.path), &route);
    if (!updatesDir.empty()) updates_ = std::make_unique<UpdateFiles>(updatesDir);
}

RequestRouter::~RequestRouter() = default;

std::string RequestRouter::refusal(int status) {
    const int errCode = status == 401 ? game::api::err::unauthorized : game::api::err::malformed;
    return envelope(refuse(errCode, "HTTP " + std::to_string(status), status)).dump();
}

HttpReply RequestRouter::answer(const RawRequest& request) const {
    // Dereferenced unchecked: this relies on Waiting::Allowed ending in a reply on every path.
    return *answer(request, Waiting::Allowed);
}

std::optional<HttpReply> RequestRouter::answerAtOnce(const RawRequest& request) const {
    return answer(request, Waiting::Never);
}

std::optional<HttpReply> RequestRouter::answer(const RawRequest& request, Waiting waiting) const {
    const size_t question = request.target.find('?');
    HttpReply reply;
    // Without a '?', `question` is npos and substr takes the whole target.
    reply.path = percentDecode(request.target.substr(0, question), false);
    if (updates_ && UpdateFiles::claims(reply.path)) {
        if (waiting == Waiting::Never) return std::nullopt;  // reading a file takes a worker
        return updates_->answer(request.method, reply.path, request.ifNoneMatch);
    }
    auto it = routes_.find(reply.path);
    const bool post = request.method == "POST";
    // A known path with the wrong method gets the same 404 as an unknown one. This comes before
    // the check for waiting, so such a refusal needs no worker.
    if (it == routes_.end() || it->second->post != post || (!post && request.method != "GET")) {
        reply.status = 404;
        reply.body = refusal(404);
        return reply;
    }
    if (waiting == Waiting::Never && post) return std::nullopt;  // writes take their turn
    Fields fields;
    if (question != std::string_view::npos) addFormFields(request.target.substr(question + 1), fields);
    if (post && startsWithIgnoringCase(request.contentType, kFormType)) addFormFields(request.body, fields);
    const std::string_view token = bearerToken(request.authorization);
    auto answer = waiting == Waiting::Never ? service_.answerAtOnce(*it->second, fields, token)
                                            : service_.handle(*it->second, fields, token, request.peer);
    if (!answer) return std::nullopt;
    reply.status = answer->httpStatus;
    reply.body = answer->body.dump();
    return reply;
}

}  // namespace server
