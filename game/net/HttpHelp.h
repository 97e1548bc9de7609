#pragma once

#include <functional>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/net/HttpClient.h"
#include "game/net/HttpForm.h"

namespace game {

// Builds and runs HTTP requests as timed sequences on the entry component, so that a request
// outlives scene changes. `callBack` runs exactly once with the finished request, however it ended;
// it must copy what it needs before returning. The *_Game requests carry the stored login token.
class HttpHelp {
public:
    static constexpr int TimeOut = 20;  // seconds
    using CallBack = std::function<void(const engine::HttpResult& request)>;

    static void HttpGet(const std::string& url, CallBack callBack);
    static void HttpPost(const std::string& url, const HttpForm& form, CallBack callBack);
    static void HttpGet_Game(const std::string& url, CallBack callBack);
    static void HttpPost_Game(const std::string& url, const HttpForm& form, CallBack callBack);

    static engine::Task<> WebRequestGet(std::string url, CallBack callBack);
    static engine::Task<> WebRequestPost(std::string url, HttpForm form, CallBack callBack);
    // Sends `body` as UTF-8 JSON text; nothing starts it at present.
    static engine::Task<> WebRequestPost(std::string url, std::string body, CallBack callBack);
    static engine::Task<> WebRequestGet_Game(std::string url, CallBack callBack);
    static engine::Task<> WebRequestPost_Game(std::string url, HttpForm form, CallBack callBack);

    // The one way a request goes out: waits for it and hands the result to `callBack`.
    static engine::Task<> Run(engine::HttpRequest request, CallBack callBack);
};

}  // namespace game
