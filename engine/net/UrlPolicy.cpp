#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct UrlPart {
    std::string text;
    bool present = false;
};

UrlPart part(CURLU* url, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, 0) != CURLUE_OK || value == nullptr) return {};
    UrlPart out{value, true};
    curl_free(value);
    return out;
}

// Only addresses, not names that merely start like one ("127.0.0.1.example.com").
bool isLoopbackHost(const std::string& host) {
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "[::1]";
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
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

std::optional<std::string> urlProblem(std::string_view text, bool allowLocalFile) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    const std::string whole(text);
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, whole.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return "not a valid URL: " + whole;
    }
    const std::string scheme = part(url.get(), CURLUPART_SCHEME).text;
    if (scheme == "https") return std::nullopt;
    if (scheme == "file" && allowLocalFile) return std::nullopt;
    if (scheme == "http") {
        const std::string host = part(url.get(), CURLUPART_HOST).text;
        if (isLoopbackHost(host)) return std::nullopt;
        return "refusing plain http to " + host +
               ": only loopback hosts (127.0.0.1, localhost, ::1) may use http; "
               "use https, whose certificate is verified";
    }
    return "unsupported URL scheme \"" + scheme + "\" in " + whole;
}

std::string localPathToUrl(std::string_view pathOrUrl) {
    if (pathOrUrl.empty() || pathOrUrl.front() != '/') return std::string(pathOrUrl);
    return "file://" + percentEncode(pathOrUrl, "/");
}

}  // namespace engine
