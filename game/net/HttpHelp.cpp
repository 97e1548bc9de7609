/*
 * Builds HTTP requests and runs them as sequences on the RequestHost. The HttpGet and HttpPost
 * methods create the matching WebRequest task and pass it to host, which needs
 * RequestHost::current to be set by then. Each task comes from Run, which sets the timeout, sends
 * through the active client and hands the result to the callback. The _Game variants differ only
 * in the added token header.
 */
#include "game/net/HttpHelp.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/net/ApiRoutes.h"
#include "game/net/FormEncoding.h"
#include "game/net/RequestHost.h"

namespace game {

RequestHost* RequestHost::current = nullptr;

namespace {

void host(engine::Task<> sequence) {
    // With no host the sequence is not handed on, and the caller learns of it only through the
    // log.
    if (RequestHost::current == nullptr) {
        engine::Log::error("GameEntry is null");
        return;
    }
    RequestHost::current->startRequest(std::move(sequence));
}

// Read afresh for every request: a request started before the login sends an empty token.
std::string authorizationHeader() {
    return "Authorization: Bearer " + engine::SettingsStore::shared().getString(api::key::token);
}

std::string formHeader() {
    return "Content-Type: " + std::string(kFormMediaType);
}

engine::HttpRequest getSpec(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    return request;
}

engine::HttpRequest formPostSpec(std::string url, const HttpForm& form) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.method = engine::HttpRequest::Method::Post;
    request.body = encodeForm(form);
    request.headers.push_back(formHeader());
    return request;
}

}  // namespace

void HttpHelp::HttpGet(const std::string& url, CallBack callBack) {
    host(WebRequestGet(url, std::move(callBack)));
}

void HttpHelp::HttpPost(const std::string& url, const HttpForm& form, CallBack callBack) {
    host(WebRequestPost(url, form, std::move(callBack)));
}

void HttpHelp::HttpGet_Game(const std::string& url, CallBack callBack) {
    host(WebRequestGet_Game(url, std::move(callBack)));
}

void HttpHelp::HttpPost_Game(const std::string& url, const HttpForm& form, CallBack callBack) {
    host(WebRequestPost_Game(url, form, std::move(callBack)));
}

engine::Task<> HttpHelp::WebRequestGet(std::string url, CallBack callBack) {
    // This is a plain function, not a coroutine: the request is built during the call, and only
    // Run does the waiting.
    return Run(getSpec(std::move(url)), std::move(callBack));
}

engine::Task<> HttpHelp::WebRequestPost(std::string url, HttpForm form, CallBack callBack) {
    return Run(formPostSpec(std::move(url), form), std::move(callBack));
}

engine::Task<> HttpHelp::WebRequestPost(std::string url, std::string body, CallBack callBack) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.method = engine::HttpRequest::Method::Post;
    request.body = std::move(body);
    request.headers.push_back("Content-Type: application/json");
    return Run(std::move(request), std::move(callBack));
}

engine::Task<> HttpHelp::WebRequestGet_Game(std::string url, CallBack callBack) {
    engine::HttpRequest request = getSpec(std::move(url));
    // The token is fixed when the task is created, so a login that finishes later does not change
    // this request.
    request.headers.push_back(authorizationHeader());
    return Run(std::move(request), std::move(callBack));
}

engine::Task<> HttpHelp::WebRequestPost_Game(std::string url, HttpForm form, CallBack callBack) {
    engine::HttpRequest request = formPostSpec(std::move(url), form);
    request.headers.push_back(authorizationHeader());
    return Run(std::move(request), std::move(callBack));
}

// Both arguments are taken by value because the coroutine keeps them in its frame; references
// could dangle while the send is awaited.
engine::Task<> HttpHelp::Run(engine::HttpRequest request, CallBack callBack) {
    // Overwrites any timeout the caller has set, so all requests share one limit.
    request.timeoutSeconds = TimeOut;
    engine::HttpResult result;
    if (engine::HttpClient* client = engine::HttpClient::active()) {
        result = co_await client->send(std::move(request));
    } else {
        // A missing client is reported as an ordinary request error, so the callback still runs
        // and needs no separate case for it.
        result.error = "no HTTP client is running";
    }
    if (callBack) callBack(result);
}

}  // namespace game
