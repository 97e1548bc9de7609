/*
 * Decides which URLs may be requested and builds URLs from text and local paths. urlProblem has
 * splitUrl reduce the URL to a scheme and host, refusing whatever does not fit the plain form, and
 * then judges those two: https passes, http needs a loopback host, and file needs the caller's
 * leave. percentEncode and localPathToUrl work the other way, making text fit for a URL.
 */
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>

#include <optional>
#include <string>

namespace engine {
namespace {

// The parts of a URL the policy looks at. Only a plain form is read, the same way by every client
// that may send it (libcurl on desktop, the browser's fetch): no user information, no backslashes,
// no spaces or control bytes, a host of letters, digits, dots and hyphens or a bracketed IPv6 address.
struct UrlParts {
    // Lower case, so that it can be compared directly.
    std::string scheme;
    // Without the port. A name is in lower case; an IPv6 address keeps its brackets and its case.
    std::string host;
};

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<UrlParts> splitUrl(std::string_view url) {
    for (unsigned char c : url) {
        // Unsigned, so bytes above 0x7f do not count as control bytes; they may stand in a path,
        // but the host check below refuses them.
        if (c <= ' ' || c == 0x7f || c == '\\') return std::nullopt;
    }
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return std::nullopt;
    UrlParts out;
    for (char c : url.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        out.scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    std::string_view rest = url.substr(colon + 3);
    // Ends at the first of the three marks, or takes all the rest when there is none. An '@' later
    // in the path is therefore allowed.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        out.host = std::string(authority.substr(0, close + 1));
        for (char c : authority.substr(1, close - 1)) {
            if (!isDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F') && c != ':')
                return std::nullopt;
        }
        const std::string_view after = authority.substr(close + 1);
        // After the bracket there may be a port or nothing: "[::1]:80" passes, "[::1]80" does not.
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
    } else {
        const size_t portColon = authority.find(':');
        out.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
        for (char& c : out.host) {
            if (!isAlpha(c) && !isDigit(c) && c != '.' && c != '-') return std::nullopt;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (port.size() > 5) return std::nullopt;
    for (char c : port) {
        if (!isDigit(c)) return std::nullopt;
    }
    if (out.host.empty() && out.scheme != "file") return std::nullopt;
    return out;
}

// Only addresses, not names that merely start like one ("127.0.0.1.example.com").
bool isLoopbackHost(const std::string& host) {
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "[::1]";
}

}  // namespace

// Works byte by byte: a space (0x20) becomes "%20", and a UTF-8 character of two bytes becomes two
// escapes. Characters in `alsoKeep` pass unchanged.
std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index for bytes above 0x7f.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || alsoKeep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Empty means the URL may be requested; otherwise the text says why not. A file URL without
// allowLocalFile falls through to the last message.
std::optional<std::string> urlProblem(std::string_view text, bool allowLocalFile) {
    const std::string whole(text);
    const auto url = splitUrl(text);
    if (!url) return "not a valid URL: " + whole;
    const std::string& scheme = url->scheme;
    if (scheme == "https") return std::nullopt;
    if (scheme == "file" && allowLocalFile) return std::nullopt;
    if (scheme == "http") {
        const std::string& host = url->host;
        if (isLoopbackHost(host)) return std::nullopt;
        return "refusing plain http to " + host +
               ": only loopback hosts (127.0.0.1, localhost, ::1) may use http; "
               "use https, whose certificate is verified";
    }
    return "unsupported URL scheme \"" + scheme + "\" in " + whole;
}

std::string localPathToUrl(std::string_view pathOrUrl) {
    // Anything not starting with '/' is returned as it is, a relative path included.
    if (pathOrUrl.empty() || pathOrUrl.front() != '/') return std::string(pathOrUrl);
    return "file://" + percentEncode(pathOrUrl, "/");
}

}  // namespace engine
