/*
 * Decides which browser origins may read the server's replies. parse checks a comma-separated list
 * once, so that allows can compare whole strings. preflight answers the browser's advance question
 * itself, and admit adds the origin headers to a reply, an approved preflight included.
 */
#include "server/http/Cors.h"

#include <algorithm>

namespace server {
namespace {

bool digitsOnly(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a browser sends as Origin: "http" or "https", "://", a lower-case host name or address (an
// IPv6 one in brackets), and an optional port.
bool isOrigin(std::string_view text) {
    // The value is the scheme prefix's length, 8 or 7, and doubles as the offset of the host; 0
    // means neither matched.
    const size_t schemeEnd = text.starts_with("https://") ? 8 : text.starts_with("http://") ? 7 : 0;
    if (schemeEnd == 0) return false;
    const std::string_view authority = text.substr(schemeEnd);
    std::string_view host;
    std::string_view afterHost;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        // "[::1]:8080" splits into host "::1" and rest ":8080"; the brackets keep the address's
        // own colons from being taken for the port's.
        afterHost = authority.substr(close + 1);
        for (char c : host) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':')) return false;
        }
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        for (char c : host) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
        }
    }
    if (host.empty()) return false;
    if (afterHost.empty()) return true;
    const std::string_view port = afterHost.substr(1);
    // A bare colon, or anything but a colon after the closing bracket, is refused here.
    return afterHost.front() == ':' && !port.empty() && port.size() <= 5 && digitsOnly(port);
}

}  // namespace

game::Result<CorsPolicy> CorsPolicy::parse(std::string_view list) {
    std::vector<std::string> origins;
    size_t start = 0;
    // An empty list allows no origin. The <= lets a trailing comma produce one last empty entry,
    // which isOrigin refuses.
    while (start <= list.size() && !list.empty()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view origin = list.substr(start, comma - start);
        if (!isOrigin(origin)) {
            return game::Result<CorsPolicy>::failure(
                "\"" + std::string(origin) +
                "\" is not an origin (scheme://host[:port] in lower case, http or https, no path)");
        }
        origins.emplace_back(origin);
        start = comma + 1;
    }
    return CorsPolicy(std::move(origins));
}

bool CorsPolicy::allows(std::string_view origin) const {
    return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

std::optional<HttpReply> CorsPolicy::preflight(std::string_view method, std::string_view origin,
                                               std::string_view requestMethod) const {
    // nullopt tells the caller this is no preflight; an OPTIONS request with either of the other
    // two values empty is such a case.
    if (method != "OPTIONS" || origin.empty() || requestMethod.empty()) return std::nullopt;
    HttpReply reply;
    reply.path = "(preflight)";
    if (!allows(origin)) {
        reply.status = 403;
        reply.body = RequestRouter::refusal(403);
        return reply;
    }
    reply.status = 204;
    reply.contentType = "text/plain";
    reply.headers = {{"Access-Control-Allow-Methods", "GET, POST"},
                     {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                     {"Access-Control-Max-Age", "600"}};
    // Must follow the assignment above, which would otherwise replace the headers admit appends.
    admit(reply, origin);
    return reply;
}

void CorsPolicy::admit(HttpReply& reply, std::string_view origin) const {
    // Caches must keep the replies for different origins apart, listed or not.
    if (!origins_.empty()) reply.headers.emplace_back("Vary", "Origin");
    // Echoes the one origin that asked, since the header cannot carry a list. Without it the
    // browser keeps the reply from the page.
    if (allows(origin)) reply.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
}

}  // namespace server
